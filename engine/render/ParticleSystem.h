#pragma once
// A burst or stream of small billboards. The simulation is deterministic (its own seed), so
// headless runs and screenshots repeat; the desktop draws the particles it holds.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

// What each billboard looks like; the desktop draws the shape, headless runs ignore it.
enum class ParticleShape { Square, Circle, Star, Sparkle, Petal, Drop };
CHITIN_ENUM(ParticleShape, "Square", "Circle", "Star", "Sparkle", "Petal", "Drop");

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.f;
        float lifetime = 1.f;
        float size = 0.2f;
    };

    bool playOnAwake = false;
    bool loop = false;
    float duration = 1.f;      // seconds of emission per cycle
    float rateOverTime = 0.f;  // particles per second while emitting
    int burstCount = 20;       // particles at the start of each cycle
    float startLifetime = 0.8f;
    float startSpeed = 3.f;
    float startSize = 0.25f;
    float gravity = 4.f;
    Color startColor = Color::white();
    Color endColor = Color(1.f, 1.f, 1.f, 0.f);
    int maxParticles = 200;
    int seed = 1;
    ParticleShape shape = ParticleShape::Square;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void Play();
    void Stop();  // no new particles; live ones finish
    void Clear();
    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    static void Describe(TypeBuilder<ParticleSystem>& t);

private:
    static constexpr int kReserveCap = 1024;  // a bigger cap grows as it fills

    void Emit(int count);
    float Next();  // 0..1 from the system's own generator

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0.f;
    float emitCarry_ = 0.f;
    uint32_t state_ = 1;
};
