/*
 * Answers questions about recorded sound requests, and packs a clip into a WAV file in memory.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

namespace blocks::platform {

std::vector<std::string> RecordingAudio::Effects() const {
    std::vector<std::string> names;
    for (const auto& request : requests) {
        if (request.kind == Request::Kind::Effect) names.push_back(request.name);
    }
    return names;
}

std::size_t RecordingAudio::Count(Request::Kind kind) const {
    return static_cast<std::size_t>(
        std::count_if(requests.begin(), requests.end(), [kind](const Request& request) { return request.kind == kind; }));
}

namespace {
// Writes the low byte first, as WAV requires: 44100 (0xAC44) in two bytes becomes 44 AC.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}
// Reads exactly four characters, hence the trailing space in "fmt ".
void Put(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(const SoundClip& clip) {
    // Two bytes per sample: one second at 44100 gives 88200.
    auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    Put(out, "RIFF");
    // The file's size less the first 8 bytes: 36 is the remaining header, so 88200 data bytes give
    // 88236.
    Put(out, 36 + dataBytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put(out, 16, 4);        // chunk size
    Put(out, 1, 2);         // PCM
    Put(out, 1, 2);         // mono
    Put(out, rate, 4);
    Put(out, rate * 2, 4);  // bytes per second
    Put(out, 2, 2);         // block align
    Put(out, 16, 2);        // bits per sample
    Put(out, "data");
    Put(out, dataBytes, 4);
    // The unsigned cast keeps the bit pattern: -2 becomes 0xFFFE, written FE FF.
    for (std::int16_t sample : clip.samples) Put(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

}  // namespace blocks::platform
