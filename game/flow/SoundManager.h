#pragma once
// The game's two audio channels (looping music, one-shot effects) and its table of effect
// sounds. One instance lives for the whole run: a copy brought by a later scene destroys itself
// at once, so the music never restarts or doubles.

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class AudioSource;
template <class T>
class TypeBuilder;

namespace GameAssets::GameSet::ZareVizEvado::Managers {

class SoundManager : public Component {
public:
    static inline Ref<SoundManager> Instance;

    Ref<AudioSource> bgSoundSource;
    Ref<AudioSource> sFXSoundSource;
    std::string bgClip = "music_loop";

    // Effect sounds, by recipe name under content/sounds.
    std::string buttonClip = "click";
    std::string eatInsect = "eat";
    std::string bombHitClip = "bomb_hit";
    std::string shoot = "shoot";
    std::string upGrade = "levelup";
    std::string downGrade = "downgrade";
    std::string skullcollection = "skull_collection";
    std::string progression = "win";
    std::string cash = "coin";
    std::string hitBiggerInsect = "hurt";
    std::string squidManDieSound = "squidman_die";
    std::string portalOpenSound = "portal_open";
    std::string areaWinSound = "area_win";
    std::string raceCollectBooster = "race_collect_booster";
    std::string raceCompleteSound = "race_complete";

    // Plays clip once on the effects source at volume scale 0..1; silent while it is disabled.
    void PlayOneShot(std::string_view clip, float volume);
    // Loops clip as the music; the same clip already playing carries on without a restart.
    void PlayMusic(std::string_view clip);
    // Switches the effects source; the music is not touched.
    void EnableAudio(bool active);
    void SetBgSoundSetting(bool on);   // false mutes the music
    void SetSfxSoundSetting(bool on);  // false mutes the effects
    void PlayButtonSound();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<SoundManager>& t);
};

}  // namespace GameAssets::GameSet::ZareVizEvado::Managers

// Shorthand for callers outside the namespace.
using SoundManager = GameAssets::GameSet::ZareVizEvado::Managers::SoundManager;
