#pragma once
// The level items' one door to the player, sounds and haptics, so each item stays small: the
// scene's character controller, one-shot effect clips on the sound manager's effects source,
// and the three haptic pulses. Each step is skipped when its service is missing.

namespace CharacterController3 {
class CharacterController;
}

namespace InteractSyetem {

class LevelFeedback {
public:
    enum class Clip { eatInsect, hitBiggerInsect, areaWinSound, bombHitClip };

    // The scene's character controller (the reference registry's, else the first found).
    static CharacterController3::CharacterController* Player();
    static void PlaySound(Clip clip, float volume = 1.f);
    static void VibrateNope();
    static void VibratePeek();
};

}  // namespace InteractSyetem
