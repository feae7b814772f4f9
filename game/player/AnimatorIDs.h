/*
 * Gives animation code ready integer ids to pass, instead of hashing a parameter name at each use.
 */
#pragma once
// Hashed ids of the animation-controller parameters the behaviours drive, computed once.

#include "engine/anim/Animator.h"

namespace CharacterController3 {

// The inline statics can be defined in the header and still have one copy shared by every file
// that includes it.
struct AnimatorIDs {
    static inline const int Value = ::Animator::StringToHash("Value");
    static inline const int Type = ::Animator::StringToHash("Type");
    static inline const int SubType = ::Animator::StringToHash("SubType");
    static inline const int Jump = ::Animator::StringToHash("Jump");
    static inline const int Revive = ::Animator::StringToHash("Revive");
    static inline const int DoAction = ::Animator::StringToHash("DoAction");
    static inline const int ActionIndex = ::Animator::StringToHash("ActionIndex");
};

}  // namespace CharacterController3
