#include "engine/audio/AudioClip.h"

#include <utility>

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, bool valid)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)),
      valid_(valid) {
    // A stereo buffer with an odd count would read past its end at the last frame.
    if (channels_ == 2 && samples_.size() % 2 != 0) samples_.pop_back();
}

AudioClipHandle AudioClip::Silent(std::string name) {
    // A tenth of a second rather than nothing, so a looping source still has a clip to loop.
    constexpr size_t kFrames = kSampleRate / 10;
    return std::make_shared<const AudioClip>(std::move(name), 1, std::vector<float>(kFrames, 0.f),
                                             false);
}
