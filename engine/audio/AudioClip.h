#pragma once
// A sound as PCM samples, made once from its recipe and shared by every voice that plays it.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, int channels, std::vector<float> samples, bool valid = true);

    // A clip of silence standing in for one whose recipe could not be made, so a broken sound
    // file never stops the game: the name is kept for messages and the sink's record.
    static std::shared_ptr<const AudioClip> Silent(std::string name);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }  // 1 mono, 2 stereo (interleaved L, R)
    int frequency() const { return kSampleRate; }
    // Sample frames (one value per channel each).
    size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    float length() const { return static_cast<float>(frames()) / kSampleRate; }  // seconds
    const std::vector<float>& samples() const { return samples_; }
    // False for the silent stand-in of a broken recipe.
    bool valid() const { return valid_; }

private:
    std::string name_;
    int channels_;
    std::vector<float> samples_;
    bool valid_;
};

// Clips are immutable once made; a handle keeps one alive while anything plays it.
using AudioClipHandle = std::shared_ptr<const AudioClip>;
