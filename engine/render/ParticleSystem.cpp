/*
 * Throws particles into the upper half-sphere, moves them under gravity and removes them when
 * their lifetime ends. Play, called by OnEnable or from outside, starts a cycle with a burst;
 * Update then adds the steady stream, repeats or ends the cycle and ages what is alive. New
 * particles come only from Emit, which draws its random numbers from state_. Awake seeds that
 * state and Play does not, so a replayed effect continues the stream instead of repeating its
 * first burst.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"

void ParticleSystem::Awake() {
    // Xorshift can never leave an all-zero state, so seed 0 is replaced by 1.
    state_ = seed ? static_cast<uint32_t>(seed) : 1u;
    // Room for the most it may hold, made while the scene loads rather than at the first burst.
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kReserveCap)));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();  // each time it is switched on, so a reused effect plays again
}

float ParticleSystem::Next() {
    // xorshift32: cheap, and private to this system so effects never shift the game's draws.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly, and dividing by their largest value makes both 0 and
    // 1 possible results.
    return static_cast<float>(state_ >> 8) / 16777215.f;
}

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0.f;
    emitCarry_ = 0.f;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::OnDisable() {
    // Live particles go too, unlike in Stop, so an object switched on again does not show
    // leftovers.
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform()->position();
    // At maxParticles the rest of the request is dropped, and no random numbers are drawn for it.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        float theta = Next() * 2.f * Mathf::PI;
        // A uniform height plus a uniform angle spreads directions evenly over a sphere; the
        // absolute value below folds the lower half up, so nothing starts downwards.
        float z = Next() * 2.f - 1.f;
        float r = std::sqrt(std::max(0.f, 1.f - z * z));
        Vector3 dir(r * std::cos(theta), std::fabs(z), r * std::sin(theta));
        // Speeds run from half of startSpeed to all of it, so a burst fills a volume instead of a
        // thin shell.
        float speed = startSpeed * (0.5f + 0.5f * Next());
        particles_.push_back({origin, glm::vec3(dir) * speed, 0.f, startLifetime, startSize});
    }
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime;
    if (playing_) {
        time_ += dt;
        if (rateOverTime > 0.f) {
            emitCarry_ += rateOverTime * dt;
            // Only whole particles are emitted and the fraction is carried over: at 10 per second
            // and 0.25 s frames, 2.5 emits 2 and keeps 0.5, and the next frame reaches 3.0 and
            // emits 3.
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (time_ >= duration) {
            if (loop) {
                time_ = 0.f;
                Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    // Runs whether or not the system is playing, so particles left after Stop still fall and
    // expire. Those emitted earlier in this same call take a full step as well.
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the step uses the new speed; swapping the two lines
        // would alter each path.
        p.velocity.y -= gravity * dt;
        p.position = glm::vec3(p.position) + glm::vec3(p.velocity) * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("seed", &ParticleSystem::seed)
        .Field("shape", &ParticleSystem::shape)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear);
}
