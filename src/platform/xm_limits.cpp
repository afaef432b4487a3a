// Walks an XM module's header, pattern headers and instrument headers, each field held to the format's limits.
#include "platform/xm_limits.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char MAGIC[] = "Extended Module: ";
// The sizeof counts the closing zero byte, so one is taken off: 17 characters are compared, the
// blank after the colon included.
constexpr size_t MAGIC_BYTES = sizeof MAGIC - 1;
constexpr size_t HEADER_SIZE_AT = 60;  // the header's size counts from here
constexpr size_t FIXED_HEADER = 20;    // the header's fields up to the order table

// Borrows the bytes and does not own them. Neither u16 nor u32 checks its offset, so has() must
// have covered every field before it is read.
struct Reader {
    const unsigned char* bytes;
    size_t size;

    // Subtracts only once at <= size is known, so neither side can wrap, as at + count could. A
    // count of 0 passes even at the very end of the file.
    bool has(size_t at, size_t count) const { return at <= size && count <= size - at; }
    // Put together low byte first, whatever the host's byte order or the field's alignment: the
    // bytes 04 01 read as 0x0104.
    uint32_t u16(size_t at) const { return bytes[at] | bytes[at + 1] << 8; }
    uint32_t u32(size_t at) const { return u16(at) | u16(at + 2) << 16; }
};

std::string over(const char* what, uint32_t value, unsigned most)
{
    return "its header claims " + std::to_string(value) + " " + what + ", and an XM module has at most " +
           std::to_string(most);
}

// The patterns from `at`; *at is moved past them.
std::string patterns_problem(const Reader& file, uint32_t patterns, uint32_t channels, size_t* at)
{
    // The caller has already held patterns and channels to their limits and the rows are checked
    // below, so this reaches 256 x 256 x 32 = 2,097,152 at most.
    size_t cells = 0;
    for (uint32_t i = 0; i < patterns; i++) {
        if (!file.has(*at, 9)) {
            return "pattern " + std::to_string(i) + "'s header lies past the end of the file";
        }
        const uint32_t header = file.u32(*at);
        const uint32_t rows = file.u16(*at + 5);
        const uint32_t packed = file.u16(*at + 7);
        if (rows < 1 || rows > XM_MAX_ROWS) {
            return "pattern " + std::to_string(i) + " claims " + std::to_string(rows) +
                   " rows, and a pattern has 1 to " + std::to_string(XM_MAX_ROWS);
        }
        // A header may be longer than the 9 bytes read here, and its claimed length is what gets
        // skipped; a shorter one would put the pattern's data on top of those fields.
        if (header < 9 || !file.has(*at, size_t{header} + packed)) {
            return "pattern " + std::to_string(i) + "'s data lies past the end of the file";
        }
        // Counted from the claimed rows, not from the packed size, so a pattern with no data at
        // all still adds its full share.
        cells += size_t{rows} * channels;
        *at += size_t{header} + packed;
    }
    // XM_UNBACKED_CELLS is 65,536. Nine empty patterns of 256 rows and 32 channels claim 73,728
    // cells: a 10,000-byte file may (up to 75,536), a 5,000-byte one may not (70,536).
    if (cells > file.size + XM_UNBACKED_CELLS) {
        return "its " + std::to_string(patterns) + " patterns claim " + std::to_string(cells) +
               " cells, far more than its " + std::to_string(file.size) + " bytes can fill";
    }
    return "";
}

std::string instruments_problem(const Reader& file, uint32_t instruments, size_t at)
{
    for (uint32_t i = 0; i < instruments; i++) {
        const std::string which = "instrument " + std::to_string(i + 1);
        if (!file.has(at, 29)) {
            return which + "'s header lies past the end of the file";
        }
        const uint32_t header = file.u32(at);
        const uint32_t samples = file.u16(at + 27);
        if (samples > XM_MAX_SAMPLES) {
            return which + " claims " + std::to_string(samples) + " samples, and an instrument has at most " +
                   std::to_string(XM_MAX_SAMPLES);
        }
        // This size is read only when there are samples. If the file ends before it, it stays 0,
        // which the next test refuses as below 18.
        const uint32_t sample_header = samples > 0 && file.has(at, 33) ? file.u32(at + 29) : 0;
        if (header < 29 || !file.has(at, header) || (samples > 0 && sample_header < 18)) {
            return which + "'s header is malformed or lies past the end of the file";
        }
        at += header;
        // 64 bits wide, since the lengths of up to 16 samples, 32 bits each, can add up past 32
        // bits.
        uint64_t data = 0;
        // All of an instrument's sample headers come first and their data after them, so the
        // lengths are only summed here and skipped together below.
        for (uint32_t s = 0; s < samples; s++, at += sample_header) {
            if (!file.has(at, sample_header)) {
                return which + "'s sample headers lie past the end of the file";
            }
            data += file.u32(at);
        }
        // at must not be past the end before it is subtracted, hence the order of the two tests.
        if (!file.has(at, 0) || data > file.size - at) {
            return which + "'s samples claim " + std::to_string(data) + " bytes, more than the file holds";
        }
        at += static_cast<size_t>(data);
    }
    return "";
}

}  // namespace

// Checks run from the start of the file on, and the first that fails gives the message; each one
// makes the reads after it possible.
std::string xm_problem(const unsigned char* bytes, size_t size)
{
    const Reader file{bytes, size};
    if (!file.has(0, MAGIC_BYTES) || std::memcmp(bytes, MAGIC, MAGIC_BYTES) != 0) {
        return "not an XM module (it does not start with \"Extended Module: \")";
    }
    // These 84 bytes cover all the fixed offsets read below, the last being the instrument count
    // at 72.
    if (!file.has(HEADER_SIZE_AT, 4 + FIXED_HEADER)) {
        return "an XM module cut short inside its header";
    }
    // Versions before 1.04 (FastTracker 2's betas) lay their patterns and samples out otherwise.
    if (file.u16(58) < 0x0104) {
        return "an XM module of a version before 1.04, whose layout the demo does not read";
    }
    const size_t header = file.u32(HEADER_SIZE_AT);
    if (header < 4 + FIXED_HEADER || !file.has(HEADER_SIZE_AT, header)) {
        return "its header's size, " + std::to_string(header) + " bytes, does not fit the file";
    }
    const uint32_t orders = file.u16(64);
    const uint32_t channels = file.u16(68);
    const uint32_t patterns = file.u16(70);
    const uint32_t instruments = file.u16(72);
    if (orders > 256) {
        return over("orders", orders, 256);
    }
    // No channels would make every pattern count as 0 cells. It gets a message of its own, as
    // over() speaks only of a maximum.
    if (channels < 1 || channels > XM_MAX_CHANNELS) {
        return channels < 1 ? "its header claims no channels" : over("channels", channels, XM_MAX_CHANNELS);
    }
    if (patterns > XM_MAX_PATTERNS) {
        return over("patterns", patterns, XM_MAX_PATTERNS);
    }
    if (instruments > XM_MAX_INSTRUMENTS) {
        return over("instruments", instruments, XM_MAX_INSTRUMENTS);
    }
    // The patterns start where the header's own size says it ends: a size of 276 puts them at 336.
    size_t at = HEADER_SIZE_AT + header;
    std::string problem = patterns_problem(file, patterns, channels, &at);
    // The instruments are walked only after sound patterns, because only then does at stand on the
    // first of them.
    return problem.empty() ? instruments_problem(file, instruments, at) : problem;
}
