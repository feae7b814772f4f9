#pragma once
// A pending jump request and the lock-out that follows a jump.

template <class T>
class TypeBuilder;

namespace CharacterController3 {

struct JumpInput {
    bool isPerformingJump = false;
    bool DoJump = false;         // a request waiting to be taken
    float jumpInputDelay = 0.f;  // seconds of lock-out after a jump starts
    float currentTime = 0.f;     // seconds of lock-out left

    void DoIJum() { DoJump = true; }
    // True once per request, when no jump is running; counts the lock-out down otherwise.
    bool CanJmp();

    static void Describe(TypeBuilder<JumpInput>& t);
};

}  // namespace CharacterController3
