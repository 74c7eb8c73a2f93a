// Byte-coding helpers: the MD5 digest and Base64 that sign-in and links use, and a small toolbox
// for protecting and compressing files (XXTEA with a caller's key, a byte shift, a Huffman coder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WEncrypt {
public:
    // MD5 as in RFC 1321, one digest at a time.
    class Md5 {
    public:
        // The digest of the text's bytes as 32 lower-case hexadecimal digits.
        static std::string md5(std::string text);

        Md5();
        void update(const unsigned char* input, size_t length);
        // Ends the digest; the object is spent afterwards.
        std::string hexdigest();

        static void transform(uint32_t state[4], const unsigned char block[64]);
        // Words to bytes, least significant byte first, and back.
        static void encode(unsigned char* output, const uint32_t* input, size_t length);
        static void decode(uint32_t* output, const unsigned char* input, size_t length);

        static uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
        static uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
        static uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
        static uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
        static uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
        static void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
            a = rotateLeft(a + F(b, c, d) + x + ac, s) + b;
        }
        static void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
            a = rotateLeft(a + G(b, c, d) + x + ac, s) + b;
        }
        static void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
            a = rotateLeft(a + H(b, c, d) + x + ac, s) + b;
        }
        static void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
            a = rotateLeft(a + I(b, c, d) + x + ac, s) + b;
        }

    private:
        uint32_t m_state[4];
        uint64_t m_bitCount = 0;
        unsigned char m_buffer[64];
    };

    // Standard Base64 (RFC 4648), "=" filler, no line breaks.
    class Base64 {
    public:
        static std::string base64_encode(std::string bytes);
        // Stops at the first "=" or the first byte outside the alphabet.
        static std::string base64_decode(const std::string& text);
    };

    class Convert {
    public:
        // A new zero-terminated copy; free it with delete[].
        static char* stdStringToChar(std::string text);
    };

    class XXTEA {
    public:
        // In place on n 32-bit words: n > 1 encrypts, n < -1 decrypts -n words. 1 when |n| < 2.
        static int btea(int* words, long n, const int* key);
        static unsigned XXTEAGetBufferLength(unsigned length, bool encoding);
        // `length` input bytes (at least 5) to upper-case hexadecimal in out, which must hold
        // XXTEAGetBufferLength(length, true) bytes.
        static bool XXTEAEncode(char* out, const char* in, unsigned length, const int* key);
        // `length` hexadecimal digits (at least 9) back to bytes in out, which must hold
        // XXTEAGetBufferLength(length, false) bytes.
        static bool XXTEADecode(char* out, const char* hex, unsigned length, const int* key);
        static void StringToHex(const char* bytes, int count, char* out);
        // Pairs up to the terminator or the first non-hexadecimal digit; the length of the
        // zero-terminated result.
        static int HexToString(const char* hex, char* out);
    };

    class Data {
    public:
        static char moveBits(char c, int n);
        static std::string moveBits(std::string text, int n);
        // New buffers (free with delete[]): the hexadecimal encryption of the text with its
        // terminator, and the decrypted text of such hexadecimal.
        static char* xxTeaEncryption(char* text, int* key);
        static char* xxTeaDecryption(std::string hex, int* key);
    };

    class Image {
    public:
        static void moveBitImage(const char* in, const char* out, int n);
    };

    class File {
    public:
        static void xxTeaEncryptionFileData(const char* in, const char* out, int* key, int shift);
        static void xxTeaDecryptionFileData(const char* in, const char* out, int* key, int shift);
    };

    // A file compressor: a 1024-byte table of the 256 byte counts (32-bit, most significant byte
    // first), then every byte's code, bits packed most significant first.
    class Huffman {
    public:
        class Tree {
        public:
            class Node {
            public:
                uint64_t weight = 0;
                unsigned char value = 0;
                std::unique_ptr<Node> first;   // bit 0
                std::unique_ptr<Node> second;  // bit 1
                bool isLeaf() const { return !first && !second; }
            };
            std::unique_ptr<Node> root;
            uint64_t weight() const { return root ? root->weight : 0; }
        };

        // A min-heap of trees by root weight, three children a node (i: 3i+1 .. 3i+3).
        template <class T>
        class Queue {
        public:
            bool empty() const { return m_items.empty(); }
            size_t size() const { return m_items.size(); }
            void insert(T item);
            T remove();

        private:
            std::vector<T> m_items;
        };

        static void encrytionFileData(const char* in, const char* out, bool verbose);
        static void decrytionFileData(const char* in, const char* out, bool verbose);
        // The tree both directions build from the 256 counts (no root when every count is 0).
        static Tree buildTree(const uint64_t counts[256]);
    };

    // The whole file (text mode, raw bytes); empty when it cannot be opened.
    static std::string readfileByLine(const char* path);
    static std::string readfileByBinary(const char* path);
    // Replaces the file with the text; nothing happens when it cannot be created.
    static void writefileByLine(const char* path, std::string text);
    static void writefileByBinary(const char* path, std::string text);
};
