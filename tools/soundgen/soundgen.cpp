// Writes the program's four reminder sounds as 16-bit mono WAV files of plain tones, so that
// the repository holds their recipe instead of recordings.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 22050;
constexpr double Pi = 3.14159265358979323846;

struct Tone {
    double frequency; // Hz; 0 is a pause
    double seconds;
};

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<int16_t> Render(const std::vector<Tone>& tones)
{
    std::vector<int16_t> samples;
    for (const Tone& tone : tones) {
        const int count = int(tone.seconds * SampleRate);
        const int fade = std::min(count / 4, SampleRate / 100);
        for (int i = 0; i < count; ++i) {
            double envelope = 1.0;
            if (fade > 0 && i < fade) envelope = double(i) / fade;
            if (fade > 0 && i >= count - fade) envelope = double(count - 1 - i) / fade;
            const double value = tone.frequency > 0 ? std::sin(2 * Pi * tone.frequency * i / SampleRate) : 0.0;
            samples.push_back(int16_t(value * envelope * 0.5 * 32767));
        }
    }
    return samples;
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    for (char c : std::string("RIFF")) out.push_back(uint8_t(c));
    PutLE(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
    PutLE(out, 16, 4);             // format chunk size
    PutLE(out, 1, 2);              // PCM
    PutLE(out, 1, 2);              // mono
    PutLE(out, SampleRate, 4);
    PutLE(out, SampleRate * 2, 4); // bytes per second
    PutLE(out, 2, 2);              // block align
    PutLE(out, 16, 2);             // bits per sample
    for (char c : std::string("data")) out.push_back(uint8_t(c));
    PutLE(out, dataBytes, 4);
    for (int16_t s : samples) PutLE(out, uint16_t(s), 2);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        std::vector<Tone> tones;
    } sounds[] = {
        {"Later.wav", {{660, 0.15}, {0, 0.05}, {880, 0.25}}},
        {"Late.wav", {{880, 0.12}, {0, 0.04}, {660, 0.12}, {0, 0.04}, {440, 0.3}}},
        {"user.wav", {{523.25, 0.12}, {659.25, 0.12}, {783.99, 0.3}}},
        {"VIP.wav", {{1046.5, 0.08}, {0, 0.04}, {1046.5, 0.08}}},
    };
    for (const auto& sound : sounds) {
        if (!WriteWav(folder + "/" + sound.name, Render(sound.tones))) {
            std::fprintf(stderr, "soundgen: cannot write %s/%s\n", folder.c_str(), sound.name);
            return 1;
        }
    }
    return 0;
}
