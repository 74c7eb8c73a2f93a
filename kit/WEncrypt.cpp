// The coding helpers. MD5 follows RFC 1321 step by step; XXTEA is the corrected block TEA of
// Wheeler and Needham; the Huffman coder's tree shape is fixed by its heap rules, so that a file
// compressed anywhere restores the same way.
#include "kit/WEncrypt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

// ---------------------------------------------------------------- MD5

WEncrypt::Md5::Md5() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, m_buffer{} {}

std::string WEncrypt::Md5::md5(std::string text) {
    Md5 digest;
    digest.update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return digest.hexdigest();
}

// The byte count modulo 64 says how much of m_buffer is filled. Example: with 60 bytes waiting and
// 70 coming, 4 complete the buffer, 64 are hashed straight from the input and the last 2 are kept
// for the next call.
void WEncrypt::Md5::update(const unsigned char* input, size_t length) {
    size_t index = static_cast<size_t>((m_bitCount >> 3) & 0x3f);
    m_bitCount += static_cast<uint64_t>(length) << 3;
    const size_t partLength = 64 - index;
    size_t i = 0;
    if (length >= partLength) {
        std::memcpy(m_buffer + index, input, partLength);
        transform(m_state, m_buffer);
        for (i = partLength; i + 63 < length; i += 64)
            transform(m_state, input + i);
        index = 0;
    }
    if (length > i)
        std::memcpy(m_buffer + index, input + i, length - i);
}

// Ends the digest: the padding and the length go through update() and change m_state, so the
// object gives its result once.
std::string WEncrypt::Md5::hexdigest() {
    static const unsigned char kPadding[64] = {0x80};
    unsigned char bits[8];
    // Taken before the padding, because update() adds the padding's own bits to m_bitCount.
    const uint32_t countWords[2] = {static_cast<uint32_t>(m_bitCount),
                                    static_cast<uint32_t>(m_bitCount >> 32)};
    encode(bits, countWords, 8);
    const size_t index = static_cast<size_t>((m_bitCount >> 3) & 0x3f);
    // Pads to 56 bytes past a block boundary, which leaves 8 for the length. With 3 bytes pending
    // 53 are added; with 60 pending the current block has no room, so 60 are added and the length
    // ends the next block. At least one byte, the 0x80, is added each time.
    update(kPadding, index < 56 ? 56 - index : 120 - index);
    update(bits, 8);
    unsigned char digest[16];
    encode(digest, m_state, 16);
    char hex[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return std::string(hex, 32);
}

// Least significant byte first on any host: 0x67452301 is written as 01 23 45 67. `length` counts
// bytes and must be a multiple of 4.
void WEncrypt::Md5::encode(unsigned char* output, const uint32_t* input, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

void WEncrypt::Md5::decode(uint32_t* output, const unsigned char* input, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[i] = static_cast<uint32_t>(input[j]) | (static_cast<uint32_t>(input[j + 1]) << 8) |
                    (static_cast<uint32_t>(input[j + 2]) << 16) | (static_cast<uint32_t>(input[j + 3]) << 24);
    }
}

void WEncrypt::Md5::transform(uint32_t state[4], const unsigned char block[64]) {
    // Per-round shift amounts and the sine-derived constants of RFC 1321, in step order.
    static const int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
    static const uint32_t kSines[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    using Step = void (*)(uint32_t&, uint32_t, uint32_t, uint32_t, uint32_t, int, uint32_t);
    static const Step kRounds[4] = {FF, GG, HH, II};

    uint32_t x[16];
    decode(x, block, 64);
    // The steps work on copies because the old state is still needed: the result of the 64 steps
    // is added to it at the end.
    uint32_t abcd[4] = {state[0], state[1], state[2], state[3]};
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        const int k = step % 16;
        // Which message word each step reads: in order, then 5k+1, 3k+5 and 7k, modulo 16.
        const int word = round == 0   ? k
                         : round == 1 ? (5 * k + 1) % 16
                         : round == 2 ? (3 * k + 5) % 16
                                      : (7 * k) % 16;
        // The four registers take turns as a: a, d, c, b.
        const int a = (4 - k % 4) % 4;
        // Example: step 17 is round 1 with k = 1, so the word is 6, a is 3 and the shift is 9; GG
        // gets abcd[3] by reference and abcd[0], abcd[1] and abcd[2] by value.
        kRounds[round](abcd[a], abcd[(a + 1) % 4], abcd[(a + 2) % 4], abcd[(a + 3) % 4], x[word],
                       kShifts[round][k % 4], kSines[step]);
    }
    for (int i = 0; i < 4; ++i)
        state[i] += abcd[i];
}

// ---------------------------------------------------------------- Base64

namespace {
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
}  // namespace

std::string WEncrypt::Base64::base64_encode(std::string bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t j = 0; j < 3; ++j) {
            group = (group << 8) | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        }
        for (size_t j = 0; j < 4; ++j) {
            // n bytes need n + 1 characters, and "=" fills the rest: "M" (77) gives the values 19
            // and 16, so "TQ==".
            out += j <= n ? kBase64Alphabet[(group >> (18 - 6 * j)) & 0x3f] : '=';
        }
    }
    return out;
}

std::string WEncrypt::Base64::base64_decode(const std::string& text) {
    std::string out;
    uint32_t group = 0;
    int filled = 0;
    for (unsigned char c : text) {
        const int value = base64Value(c);
        if (value < 0)
            break;  // "=" and every other byte outside the alphabet end the data
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++filled == 4) {
            out += static_cast<char>((group >> 16) & 0xff);
            out += static_cast<char>((group >> 8) & 0xff);
            out += static_cast<char>(group & 0xff);
            group = 0;
            filled = 0;
        }
    }
    // A last group of 2 or 3 characters carries 1 or 2 bytes; a single one carries none.
    if (filled >= 2) {
        // Moves a short group up to where a full one would stand. "TQ" leaves 1232; shifted by 12,
        // its top byte is 77, "M".
        group <<= 6 * (4 - filled);
        out += static_cast<char>((group >> 16) & 0xff);
        if (filled == 3)
            out += static_cast<char>((group >> 8) & 0xff);
    }
    return out;
}

// ---------------------------------------------------------------- conversions and shifts

char* WEncrypt::Convert::stdStringToChar(std::string text) {
    // The caller owns the copy and frees it with delete[]. The extra byte takes the terminator.
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Adds n to the byte modulo 256 and moves no bits: 250 with n = 10 gives 4, and n = -10 brings 250
// back, so the negated shift undoes a shift.
char WEncrypt::Data::moveBits(char c, int n) {
    return static_cast<char>(
        static_cast<unsigned char>(static_cast<unsigned char>(c) + static_cast<unsigned>(n)));
}

std::string WEncrypt::Data::moveBits(std::string text, int n) {
    for (char& c : text)
        c = moveBits(c, n);
    return text;
}

namespace {
// False means that the path is null or the file could not be opened, and `out` is then untouched;
// an empty file gives true with `out` empty.
bool readWhole(const char* path, const char* mode, std::string& out) {
    if (!path)
        return false;
    std::FILE* file = std::fopen(path, mode);
    if (!file)
        return false;
    out.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, n);
    std::fclose(file);
    return true;
}

bool writeWhole(const char* path, const char* mode, const std::string& bytes) {
    if (!path)
        return false;
    std::FILE* file = std::fopen(path, mode);
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose() comes first in the condition so that the file is closed even after a short write;
    // it also flushes, so its own failure counts as a failed write.
    return std::fclose(file) == 0 && ok;
}
}  // namespace

// The input is read whole before the output is opened, so both paths may name the same file. An
// unreadable input leaves the output untouched.
void WEncrypt::Image::moveBitImage(const char* in, const char* out, int n) {
    std::string bytes;
    if (!readWhole(in, "rb", bytes))
        return;
    writeWhole(out, "wb", Data::moveBits(bytes, n));
}

// Returns the whole text at once, not line by line. An empty result may stand for an empty file or
// for one that could not be opened.
std::string WEncrypt::readfileByLine(const char* path) {
    std::string out;
    return readWhole(path, "r", out) ? out : std::string();
}

std::string WEncrypt::readfileByBinary(const char* path) {
    std::string out;
    return readWhole(path, "rb", out) ? out : std::string();
}

void WEncrypt::writefileByLine(const char* path, std::string text) {
    writeWhole(path, "w", text);
}
void WEncrypt::writefileByBinary(const char* path, std::string text) {
    writeWhole(path, "wb", text);
}

// ---------------------------------------------------------------- XXTEA

int WEncrypt::XXTEA::btea(int* words, long n, const int* key) {
    // Encrypts in place for n > 1 and decrypts -n words for n < -1; the mixing needs at least two
    // words, so anything between returns 1 with nothing changed. The key must hold 4 words.
    if (!words || !key || (n > -2 && n < 2))
        return 1;
    // Signed and unsigned variants of a type may alias, so the words are worked on unsigned.
    uint32_t* v = reinterpret_cast<uint32_t*>(words);
    const uint32_t* k = reinterpret_cast<const uint32_t*>(key);
    const uint32_t kDelta = 0x9e3779b9;
    auto mix = [&](uint32_t y, uint32_t z, uint32_t sum, size_t p, uint32_t e) {
        return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
    };
    const size_t count = static_cast<size_t>(n > 0 ? n : -n);
    // Short blocks get more rounds: 2 words take 32, 52 words take 7, and longer blocks 6.
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / count);
    if (n > 1) {
        uint32_t sum = 0;
        uint32_t z = v[count - 1];
        while (rounds-- > 0) {
            sum += kDelta;
            const uint32_t e = (sum >> 2) & 3;
            size_t p = 0;
            for (; p < count - 1; ++p)
                z = v[p] += mix(v[p + 1], z, sum, p, e);
            // The last word has no right neighbour, so the block closes into a ring and v[0],
            // already changed in this round, serves as one.
            z = v[count - 1] += mix(v[0], z, sum, p, e);
        }
    } else {
        // Decryption starts at the sum that encryption ended with and goes back from the last word
        // to the first, so each word meets the same neighbours as when it was encrypted. The
        // product may wrap, as the additions did.
        uint32_t sum = rounds * kDelta;
        uint32_t y = v[0];
        while (rounds-- > 0) {
            const uint32_t e = (sum >> 2) & 3;
            size_t p = count - 1;
            for (; p > 0; --p)
                y = v[p] -= mix(y, v[p - 1], sum, p, e);
            y = v[0] -= mix(y, v[count - 1], sum, p, e);
            sum -= kDelta;
        }
    }
    return 0;
}

// Each started word becomes 8 hexadecimal digits: 5 bytes make 2 words and need 17 characters with
// the terminator. On the way back, 16 digits need 9 bytes.
unsigned WEncrypt::XXTEA::XXTEAGetBufferLength(unsigned length, bool encoding) {
    return encoding ? 8 * ((length + 3) / 4) + 1 : length / 2 + 1;
}

namespace {
// Bytes to 32-bit words, four at a time, least significant byte first.
std::vector<int> toWords(const unsigned char* bytes, size_t count) {
    // Zeros fill the last word: the bytes 1 to 5 become 0x04030201 and 0x00000005.
    std::vector<int> words((count + 3) / 4, 0);
    for (size_t i = 0; i < count; ++i) {
        uint32_t w = static_cast<uint32_t>(words[i / 4]) | (static_cast<uint32_t>(bytes[i]) << (8 * (i % 4)));
        words[i / 4] = static_cast<int>(w);
    }
    return words;
}

void fromWords(const std::vector<int>& words, unsigned char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<unsigned char>(static_cast<uint32_t>(words[i / 4]) >> (8 * (i % 4)));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Up to maxPairs hexadecimal pairs into out; the number of bytes written.
size_t hexToBytes(const char* hex, size_t maxPairs, unsigned char* out) {
    size_t n = 0;
    for (; n < maxPairs; ++n) {
        // A terminator is no digit, so it ends the loop here before the character after it is
        // read.
        const int high = hexDigit(hex[2 * n]);
        if (high < 0)
            break;
        const int low = hexDigit(hex[2 * n + 1]);
        if (low < 0)
            break;
        out[n] = static_cast<unsigned char>(high * 16 + low);
    }
    return n;
}
}  // namespace

bool WEncrypt::XXTEA::XXTEAEncode(char* out, const char* in, unsigned length, const int* key) {
    // Fewer than 5 bytes make at most a single word, which btea() would leave as it is, so they
    // are refused with `out` untouched.
    if (!out || !in || !key || length < 5)
        return false;
    std::vector<int> words = toWords(reinterpret_cast<const unsigned char*>(in), length);
    btea(words.data(), static_cast<long>(words.size()), key);
    std::vector<unsigned char> bytes(words.size() * 4);
    fromWords(words, bytes.data(), bytes.size());
    std::memset(out, 0, XXTEAGetBufferLength(length, true));
    StringToHex(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), out);
    return true;
}

bool WEncrypt::XXTEA::XXTEADecode(char* out, const char* hex, unsigned length, const int* key) {
    if (!out || !hex || !key || length < 9)
        return false;
    const size_t size = XXTEAGetBufferLength(length, false);
    // The pairs fill at most length / 2 bytes, so the cleared byte after them stays as the
    // terminator. If a bad character ends the digits early, the bytes not reached count as 0.
    std::memset(out, 0, size);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
    // Only as many pairs as the buffer was sized for, whatever follows in the text.
    hexToBytes(hex, length / 2, bytes);
    const size_t wordCount = (length / 2) / 4;
    std::vector<int> words = toWords(bytes, wordCount * 4);
    if (btea(words.data(), -static_cast<long>(wordCount), key) != 0)
        return false;
    fromWords(words, bytes, wordCount * 4);
    return true;
}

void WEncrypt::XXTEA::StringToHex(const char* bytes, int count, char* out) {
    for (int i = 0; i < count; ++i)
        std::snprintf(out + 2 * i, 3, "%02X", static_cast<unsigned char>(bytes[i]));
    // Needed for a count of 0 or less, where the loop wrote nothing.
    out[2 * (count > 0 ? count : 0)] = '\0';
}

int WEncrypt::XXTEA::HexToString(const char* hex, char* out) {
    const size_t n = hexToBytes(hex, std::strlen(hex) / 2, reinterpret_cast<unsigned char*>(out));
    out[n] = '\0';
    return static_cast<int>(std::strlen(out));
}

char* WEncrypt::Data::xxTeaEncryption(char* text, int* key) {
    // The terminator is encrypted with the text, so decryption brings it back and the result ends
    // by itself. Texts under 4 characters stay below XXTEAEncode()'s minimum of 5, and the zeroed
    // buffer comes back as an empty string. The caller frees the result with delete[].
    const unsigned length = static_cast<unsigned>(std::strlen(text)) + 1;
    const unsigned size = XXTEA::XXTEAGetBufferLength(length, true);
    char* out = new char[size]();
    XXTEA::XXTEAEncode(out, text, length, key);
    return out;
}

char* WEncrypt::Data::xxTeaDecryption(std::string hex, int* key) {
    const unsigned length = static_cast<unsigned>(hex.size());
    char* out = new char[XXTEA::XXTEAGetBufferLength(length, false)]();
    XXTEA::XXTEADecode(out, hex.c_str(), length, key);
    return out;
}

void WEncrypt::File::xxTeaEncryptionFileData(const char* in, const char* out, int* key, int shift) {
    std::string bytes;
    if (!readWhole(in, "rb", bytes))
        return;
    std::unique_ptr<char[]> hex(Data::xxTeaEncryption(bytes.data(), key));
    // The shift is applied to the hexadecimal digits, after the encryption; the way back must
    // therefore undo it before it reads them.
    writeWhole(out, "wb", Data::moveBits(std::string(hex.get()), shift));
}

void WEncrypt::File::xxTeaDecryptionFileData(const char* in, const char* out, int* key, int shift) {
    std::string bytes;
    if (!readWhole(in, "rb", bytes))
        return;
    std::unique_ptr<char[]> text(Data::xxTeaDecryption(Data::moveBits(bytes, -shift), key));
    writeWhole(out, "wb", std::string(text.get()));
}

// ---------------------------------------------------------------- Huffman

template <class T>
void WEncrypt::Huffman::Queue<T>::insert(T item) {
    // Room grows ten trees at a time.
    if (m_items.size() == m_items.capacity())
        m_items.reserve(m_items.capacity() + 10);
    // A heap with three children to a node: those of i are 3i + 1 to 3i + 3, so the parent of 5 is
    // 1. A new tree climbs only past strictly heavier ones.
    m_items.push_back(std::move(item));
    size_t i = m_items.size() - 1;
    while (i > 0) {
        const size_t parent = (i - 1) / 3;
        if (!(m_items[i].weight() < m_items[parent].weight()))
            break;
        std::swap(m_items[i], m_items[parent]);
        i = parent;
    }
}

template <class T>
T WEncrypt::Huffman::Queue<T>::remove() {
    // The heap must not be empty. The last tree takes the top place and sinks, changing places
    // with its lightest child, until no child is lighter.
    T top = std::move(m_items.front());
    m_items.front() = std::move(m_items.back());
    m_items.pop_back();
    size_t i = 0;
    for (;;) {
        size_t lightest = i;
        for (size_t child = 3 * i + 1; child <= 3 * i + 3 && child < m_items.size(); ++child) {
            // Strictly lighter only, so the first of equally light children wins.
            if (lightest == i ? m_items[child].weight() < m_items[i].weight()
                              : m_items[child].weight() < m_items[lightest].weight()) {
                lightest = child;
            }
        }
        if (lightest == i)
            break;
        std::swap(m_items[i], m_items[lightest]);
        i = lightest;
    }
    return top;
}

template class WEncrypt::Huffman::Queue<WEncrypt::Huffman::Tree>;

namespace {
using Node = WEncrypt::Huffman::Tree::Node;

// Walks the tree with one shared path, 0 for first and 1 for second, and each call leaves the path
// as it found it. A root that is a leaf gets the empty code. buildTree() gives every inner node
// both children, so neither is checked.
void collectCodes(const Node* node, std::string& path, std::vector<std::string>& codes, bool verbose) {
    if (node->isLeaf()) {
        codes[node->value] = path;
        if (verbose) {
            const unsigned char c = node->value;
            if (c < 32 || c == 127 || c == ' ') {
                engine::Log::print("/%03o %s\n", c, path.c_str());
            } else {
                engine::Log::print("%c %s\n", c, path.c_str());
            }
        }
        return;
    }
    path += '0';
    collectCodes(node->first.get(), path, codes, verbose);
    path.back() = '1';
    collectCodes(node->second.get(), path, codes, verbose);
    path.pop_back();
}

// Bits packed most significant first.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : m_out(out) {}
    void put(bool bit) {
        m_byte = static_cast<unsigned char>((m_byte << 1) | (bit ? 1 : 0));
        if (++m_bits == 8)
            flushByte();
    }
    // The last byte is completed with 0 bits, then one more (0) byte is always written.
    void finish() {
        if (m_bits > 0) {
            // Example: the bits 1, 0, 1 become 10100000, that is 0xA0.
            m_byte = static_cast<unsigned char>(m_byte << (8 - m_bits));
            flushByte();
        }
        m_out += '\0';
    }

private:
    void flushByte() {
        m_out += static_cast<char>(m_byte);
        m_byte = 0;
        m_bits = 0;
    }
    std::string& m_out;
    unsigned char m_byte = 0;
    int m_bits = 0;
};

// 256 counts of 4 bytes each, at the head of a compressed file.
constexpr size_t kCountTableSize = 1024;
}  // namespace

// Both directions build the tree from counts, so the insertion in byte order and the way ties fall
// are part of the file format; changing either can make existing files restore wrongly. With a =
// 1, b = 2 and c = 4, a and b join first at weight 3, and the codes are 00, 01 and 1.
WEncrypt::Huffman::Tree WEncrypt::Huffman::buildTree(const uint64_t counts[256]) {
    Queue<Tree> heap;
    for (int value = 0; value < 256; ++value) {
        if (counts[value] == 0)
            continue;
        Tree leaf;
        leaf.root = std::make_unique<Node>();
        leaf.root->weight = counts[value];
        leaf.root->value = static_cast<unsigned char>(value);
        heap.insert(std::move(leaf));
    }
    if (heap.empty())
        return Tree();
    for (;;) {
        Tree a = heap.remove();
        if (heap.empty())
            return a;
        Tree b = heap.remove();
        Tree joined;
        joined.root = std::make_unique<Node>();
        joined.root->weight = a.weight() + b.weight();
        joined.root->first = std::move(a.root);
        joined.root->second = std::move(b.root);
        heap.insert(std::move(joined));
    }
}

void WEncrypt::Huffman::encrytionFileData(const char* in, const char* out, bool verbose) {
    std::string input;
    if (!readWhole(in, "rb", input))
        return;
    // Tests that the output can be opened before the work starts. This also empties that file, so
    // the input has to be read first when both paths name the same one.
    std::FILE* probe = out ? std::fopen(out, "wb") : nullptr;
    if (!probe)
        return;
    std::fclose(probe);

    uint64_t counts[256] = {};
    for (unsigned char c : input)
        ++counts[c];
    std::string output;
    output.reserve(kCountTableSize + input.size() / 2 + 2);
    for (uint64_t count : counts) {
        // Four bytes, most significant first: a count of 258 is stored as 00 00 01 02.
        const uint32_t c = static_cast<uint32_t>(count);
        for (int shift = 24; shift >= 0; shift -= 8)
            output += static_cast<char>((c >> shift) & 0xff);
    }

    const Tree tree = buildTree(counts);
    std::vector<std::string> codes(256);
    if (tree.root) {
        std::string path;
        collectCodes(tree.root.get(), path, codes, verbose);
    }
    // A file of one distinct byte has a tree without branches: its bytes take no bits at all,
    // and restoring writes the root's byte as often as the count table says.
    BitWriter bits(output);
    // Example: "aab" gives b the code 0 and a the code 1; the bits 110 are filled up to 0xC0, and
    // the file is the table, that byte and a zero byte.
    for (unsigned char c : input) {
        for (char bit : codes[c])
            bits.put(bit == '1');
    }
    bits.finish();
    writeWhole(out, "wb", output);
}

void WEncrypt::Huffman::decrytionFileData(const char* in, const char* out, bool verbose) {
    std::string input;
    if (!readWhole(in, "rb", input))
        return;
    // A file without a full table is refused before the output is opened, so an existing output
    // keeps its content.
    if (input.size() < kCountTableSize) {
        engine::Log::print("[huffman] %s is too short for its count table\n", in);
        return;
    }
    uint64_t counts[256];
    for (size_t i = 0; i < 256; ++i) {
        uint32_t c = 0;
        for (size_t j = 0; j < 4; ++j)
            c = (c << 8) | static_cast<unsigned char>(input[4 * i + j]);
        counts[i] = c;
    }
    const Tree tree = buildTree(counts);
    if (verbose && tree.root) {
        std::vector<std::string> codes(256);
        std::string path;
        collectCodes(tree.root.get(), path, codes, true);
    }
    // The root's weight is the sum of the counts and so the number of bytes to restore; it also
    // stops the loop before the padding bits are read as data.
    const uint64_t total = tree.weight();
    engine::Log::print("total chars to decode:%llu\n", static_cast<unsigned long long>(total));

    std::string output;
    size_t bitIndex = kCountTableSize * 8;
    const size_t bitEnd = input.size() * 8;
    for (uint64_t done = 0; done < total; ++done) {
        const Node* node = tree.root.get();
        while (!node->isLeaf()) {
            if (bitIndex >= bitEnd) {
                engine::Log::print("[huffman] %s ends after %llu of %llu bytes\n", in,
                                   static_cast<unsigned long long>(done),
                                   static_cast<unsigned long long>(total));
                writeWhole(out, "wb", output);
                return;
            }
            // Bit 0 of a byte is its highest, as BitWriter packed them.
            const bool bit = (static_cast<unsigned char>(input[bitIndex / 8]) >> (7 - bitIndex % 8)) & 1;
            ++bitIndex;
            node = bit ? node->second.get() : node->first.get();
        }
        output += static_cast<char>(node->value);
    }
    writeWhole(out, "wb", output);
}
