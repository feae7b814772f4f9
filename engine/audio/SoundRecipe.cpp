/*
 * Turns JSON into a checked SoundRecipe. Parse walks the document once, and a Reader gathers a
 * message for each fault instead of stopping at the first, so an author can mend several in one
 * go. Fields start at their defaults and are overwritten only by valid values, which lets the walk
 * go on after a fault. Checks on total length wait until the rest has passed, and a recipe is
 * returned only if no message was recorded.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {
using nlohmann::json;

// The order must match the Waveform enum, because Parse casts an index in this list straight to
// it.
constexpr const char* kWaveNames[] = {"sine", "square", "triangle", "saw", "noise"};

// Collects faults while Parse reads on. Its helpers write to their output only when the value is
// valid.
class Reader {
public:
    explicit Reader(const std::string& label) : label_(label) {}

    void Fail(const std::string& pointer, const std::string& what) {
        // An empty pointer means the document itself and is shown as "/".
        errors_.push_back(label_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + what);
    }
    bool ok() const { return errors_.empty(); }
    std::string Joined() const {
        std::string out;
        for (const auto& e : errors_) {
            if (!out.empty()) out += "; ";
            out += e;
        }
        return out;
    }

    // A number in [lo, hi] into out; absent keys keep out's default.
    void Number(const json& obj, const char* key, const std::string& at, float lo, float hi,
                float& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        std::string p = at + "/" + key;
        if (!it->is_number()) {
            Fail(p, "expected a number");
            return;
        }
        double v = it->get<double>();
        // Both limits are allowed. The finite test is needed because NaN would pass both
        // comparisons.
        if (!std::isfinite(v) || v < lo || v > hi) {
            Fail(p, fmt(v) + " is out of range " + fmt(lo) + " to " + fmt(hi));
            return;
        }
        out = static_cast<float>(v);
    }

    // Reports keys outside the list, so a misspelt optional field is an error and not a silently
    // used default.
    void Unknown(const json& obj, const std::string& at, std::initializer_list<const char*> keys) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known =
                std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
            if (!known) Fail(at + "/" + it.key(), "unknown field");
        }
    }

    static std::string fmt(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

private:
    // A reference, so the label passed in must outlive the reader.
    const std::string& label_;
    std::vector<std::string> errors_;
};

// A pitch from either "freq"/"freqEnd" (Hz) or "note"/"noteEnd" (name).
void Pitch(Reader& r, const json& obj, const std::string& at, const char* freqKey,
           const char* noteKey, float& out) {
    // With neither key present, out is left as it was; Parse relies on this for a note without a
    // sweep.
    bool hasFreq = obj.contains(freqKey);
    auto note = obj.find(noteKey);
    if (hasFreq && note != obj.end()) {
        r.Fail(at + "/" + noteKey,
               std::string("give either \"") + freqKey + "\" or \"" + noteKey + "\", not both");
        return;
    }
    if (hasFreq) {
        r.Number(obj, freqKey, at, 0.f, SoundRecipe::kMaxFrequency, out);
    } else if (note != obj.end()) {
        std::string p = at + "/" + noteKey;
        if (!note->is_string()) {
            r.Fail(p, "expected a note name such as \"A4\"");
        } else if (auto f = SoundRecipe::NoteFrequency(note->get<std::string>())) {
            out = *f;
        } else {
            r.Fail(p, "\"" + note->get<std::string>() + "\" is not a note name such as \"C#5\"");
        }
    }
}
}  // namespace

// The later of length and the last note's end: length 1 with notes ending at 0.3 gives 1, and
// length 0 gives 0.3.
float SoundRecipe::Duration() const {
    float end = length;
    for (const auto& n : notes)
        end = std::max(end, n.start + n.duration);
    return end;
}

// Counts semitones from A4 and applies equal temperament. For "C#5", C is -9, the sharp makes it
// -8 and one octave up adds 12, so 4 semitones above 440 gives about 554.37 Hz. "Bb3" is 2 - 1 -
// 12 = -11, about 233.08 Hz.
std::optional<float> SoundRecipe::NoteFrequency(const std::string& name) {
    if (name.size() < 2 || name.size() > 4) return std::nullopt;
    // Semitones from A within the same octave number (octaves start at C).
    static constexpr int kOffsets[] = {0, 2, -9, -7, -5, -4, -2};  // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semis = kOffsets[letter - 'A'];
    size_t i = 1;
    // Only the second character can be an accidental, so "bb3" reads as B flat: the first letter
    // may be lower case, the flat sign must be.
    if (name[i] == '#') {
        ++semis;
        ++i;
    } else if (name[i] == 'b') {
        --semis;
        ++i;
    }
    // Catches names such as "C#" that end before the octave, ahead of the reads below.
    if (i >= name.size()) return std::nullopt;
    bool negative = name[i] == '-';
    if (negative) ++i;
    // Exactly one digit must remain, which limits octaves to -9 through 9.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) {
        return std::nullopt;
    }
    int octave = (name[i] - '0') * (negative ? -1 : 1);
    semis += (octave - 4) * 12;
    return static_cast<float>(440.0 * std::pow(2.0, semis / 12.0));
}

std::optional<SoundRecipe> SoundRecipe::Parse(const json& j, const std::string& label,
                                              std::string& error) {
    Reader r(label);
    SoundRecipe recipe;
    if (!j.is_object()) {
        r.Fail("", "a sound recipe is an object with a \"notes\" list");
        error = r.Joined();
        return std::nullopt;
    }
    r.Unknown(j, "", {"channels", "volume", "seed", "length", "notes"});
    if (auto it = j.find("channels"); it != j.end()) {
        // Compared at 64 bits, since narrowing first could turn a huge number into a valid 1 or 2.
        if (!it->is_number_integer() || (it->get<int64_t>() != 1 && it->get<int64_t>() != 2)) {
            r.Fail("/channels", "expected 1 (mono) or 2 (stereo)");
        } else {
            recipe.channels = it->get<int>();
        }
    }
    r.Number(j, "volume", "", 0.f, 1.f, recipe.volume);
    r.Number(j, "length", "", 0.f, kMaxDuration, recipe.length);
    if (auto it = j.find("seed"); it != j.end()) {
        // Tested before the cast to 32 bits, where 4294967296 would wrap to 0.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 ||
            it->get<int64_t>() > std::numeric_limits<uint32_t>::max()) {
            r.Fail("/seed", "expected a whole number from 0 to 4294967295");
        } else {
            recipe.seed = static_cast<uint32_t>(it->get<int64_t>());
        }
    }

    auto notes = j.find("notes");
    if (notes == j.end() || !notes->is_array() || notes->empty()) {
        r.Fail("/notes", "expected a list of at least one note");
    } else if (notes->size() > kMaxNotes) {
        r.Fail("/notes", "more than " + std::to_string(kMaxNotes) + " notes");
    } else {
        // Where the next note begins if it gives no start of its own.
        float cursor = 0.f;
        for (size_t i = 0; i < notes->size(); ++i) {
            const json& nj = (*notes)[i];
            std::string at = "/notes/" + std::to_string(i);
            if (!nj.is_object()) {
                r.Fail(at, "a note is an object");
                // The cursor stays put and the note is left out, but the recorded fault already
                // rules out returning the recipe.
                continue;
            }
            r.Unknown(nj, at,
                      {"wave", "start", "duration", "freq", "freqEnd", "note", "noteEnd", "attack",
                       "decay", "sustain", "release", "volume", "pan", "duty"});
            SoundNote n;
            if (auto w = nj.find("wave"); w != nj.end()) {
                std::string name = w->is_string() ? w->get<std::string>() : std::string();
                auto found = std::find(std::begin(kWaveNames), std::end(kWaveNames), name);
                if (found == std::end(kWaveNames)) {
                    r.Fail(at + "/wave", (w->is_string() ? "unknown waveform \"" + name + "\""
                                                         : std::string("expected a name")) +
                                             " (sine, square, triangle, saw, noise)");
                } else {
                    n.wave = static_cast<Waveform>(found - std::begin(kWaveNames));
                }
            }
            // The cursor is the default that Number keeps when "start" is absent.
            n.start = cursor;
            r.Number(nj, "start", at, 0.f, kMaxDuration, n.start);
            if (!nj.contains("duration")) r.Fail(at + "/duration", "missing (seconds)");
            r.Number(nj, "duration", at, 0.f, kMaxDuration, n.duration);
            // Number lets 0 through because its lower limit is inclusive, so zero is refused here.
            // A value Number rejected leaves the positive default and gets no second message.
            if (nj.contains("duration") && n.duration <= 0.f) {
                r.Fail(at + "/duration", "must be above 0");
            }
            Pitch(r, nj, at, "freq", "note", n.frequency);
            // Set before the second Pitch call, so a note without an end pitch holds steady
            // instead of sweeping to the 440 Hz default.
            n.frequencyEnd = n.frequency;
            Pitch(r, nj, at, "freqEnd", "noteEnd", n.frequencyEnd);
            r.Number(nj, "attack", at, 0.f, kMaxDuration, n.attack);
            r.Number(nj, "decay", at, 0.f, kMaxDuration, n.decay);
            r.Number(nj, "sustain", at, 0.f, 1.f, n.sustain);
            r.Number(nj, "release", at, 0.f, kMaxDuration, n.release);
            r.Number(nj, "volume", at, 0.f, 1.f, n.volume);
            r.Number(nj, "pan", at, -1.f, 1.f, n.pan);
            r.Number(nj, "duty", at, 0.01f, 0.99f, n.duty);
            // Follows the previous note in the list, not the latest end so far: a note at 0.1
            // lasting 0.2 puts the next at 0.3, even if an earlier one runs longer.
            cursor = n.start + n.duration;
            recipe.notes.push_back(n);
        }
        float notesEnd = 0.f;
        for (const auto& n : recipe.notes)
            notesEnd = std::max(notesEnd, n.start + n.duration);
        // The small tolerance absorbs float rounding in start + duration. Earlier faults skip this
        // test, as defaults standing in for bad values would make the sums misleading.
        if (r.ok() && recipe.length > 0.f && notesEnd > recipe.length + 1e-4f) {
            r.Fail("/length", "the notes run to " + Reader::fmt(notesEnd) +
                                  " seconds, past the clip's length of " +
                                  Reader::fmt(recipe.length));
        } else if (r.ok() && recipe.Duration() > kMaxDuration) {
            // Start and duration may each be up to 60, so a note at 50 lasting 20 passes the field
            // checks and is caught here at 70.
            r.Fail("/notes", "the sound would last " + Reader::fmt(recipe.Duration()) +
                                 " seconds; the longest is " + Reader::fmt(kMaxDuration));
        }
    }
    if (!r.ok()) {
        error = r.Joined();
        return std::nullopt;
    }
    return recipe;
}
