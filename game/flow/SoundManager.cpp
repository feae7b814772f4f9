#include "game/flow/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"

namespace GameAssets::GameSet::ZareVizEvado::Managers {

void SoundManager::Awake() {
    if (Instance && Instance.get() != this) {
        // The first scene's manager already plays the music; this copy must not start more,
        // but its scene may have a tune of its own.
        Instance->PlayMusic(bgClip);
        // Switched off now, so none of its hooks runs; the object goes at the frame's end
        // (destroying it outright inside its own Awake would pull it from under the engine's
        // activation walk).
        gameObject()->SetActive(false);
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
    AudioSource* bg = bgSoundSource.get();
    if (!bg || bg->isPlaying()) return;
    bg->SetClip(bgClip);
    bg->loop = true;
    bg->Play();
}

void SoundManager::PlayMusic(std::string_view clip) {
    AudioSource* bg = bgSoundSource.get();
    if (!bg || clip.empty()) return;
    if (bg->clip == clip && bg->isPlaying()) return;
    bgClip = std::string(clip);
    bg->SetClip(clip);
    bg->loop = true;
    bg->Play();
}

void SoundManager::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

void SoundManager::PlayOneShot(std::string_view clip, float volume) {
    if (sFXSoundSource) sFXSoundSource->PlayOneShot(clip, volume);
}

void SoundManager::EnableAudio(bool active) {
    if (sFXSoundSource) sFXSoundSource->SetEnabled(active);
}

void SoundManager::SetBgSoundSetting(bool on) {
    if (bgSoundSource) bgSoundSource->mute = !on;
}

void SoundManager::SetSfxSoundSetting(bool on) {
    if (sFXSoundSource) sFXSoundSource->mute = !on;
}

void SoundManager::PlayButtonSound() {
    PlayOneShot(buttonClip, 1.f);
}

void SoundManager::Describe(TypeBuilder<SoundManager>& t) {
    t.Field("bgSoundSource", &SoundManager::bgSoundSource)
        .Field("sFXSoundSource", &SoundManager::sFXSoundSource)
        .Field("bgClip", &SoundManager::bgClip)
        .Field("buttonClip", &SoundManager::buttonClip)
        .Field("eatInsect", &SoundManager::eatInsect)
        .Field("bombHitClip", &SoundManager::bombHitClip)
        .Field("shoot", &SoundManager::shoot)
        .Field("upGrade", &SoundManager::upGrade)
        .Field("downGrade", &SoundManager::downGrade)
        .Field("skullcollection", &SoundManager::skullcollection)
        .Field("progression", &SoundManager::progression)
        .Field("cash", &SoundManager::cash)
        .Field("hitBiggerInsect", &SoundManager::hitBiggerInsect)
        .Field("squidManDieSound", &SoundManager::squidManDieSound)
        .Field("portalOpenSound", &SoundManager::portalOpenSound)
        .Field("areaWinSound", &SoundManager::areaWinSound)
        .Field("raceCollectBooster", &SoundManager::raceCollectBooster)
        .Field("raceCompleteSound", &SoundManager::raceCompleteSound)
        .Method("PlayButtonSound", &SoundManager::PlayButtonSound);
}

}  // namespace GameAssets::GameSet::ZareVizEvado::Managers
