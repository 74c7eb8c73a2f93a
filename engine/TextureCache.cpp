// The texture cache: picture sizes from PNG headers and the manifest.
#include "engine/TextureCache.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {

Texture::Texture(const std::string& name, const Size& size, Source source)
    : m_name(name), m_size(size), m_source(source) {}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty())
        return nullptr;
    auto found = m_textures.find(name);
    // A hit never goes back to the disk, so a file changed later is noticed only after
    // removeTextureForKey or clear.
    if (found != m_textures.end())
        return found->second.get();
    Texture::Source source = Texture::Source::File;
    // The real file wins; the manifest is asked only when no PNG size can be read.
    std::optional<Size> size = readPngSize(Files::instance().fullPath(name));
    if (!size) {
        auto listed = manifest().find(name);
        if (listed != manifest().end()) {
            size = listed->second;
            source = Texture::Source::Manifest;
        }
    }
    if (!size) {
        // insert tells whether the name is new, which limits the log to one line per name. The
        // failure itself is not cached: the next call tries the file again.
        if (m_logged.insert(name).second)
            Log::print("Picture not found: %s\n", name.c_str());
        return nullptr;
    }
    auto* texture = new Texture(name, *size, source);
    // The RefPtr adds its own reference to the one from `new`, so the release must follow this
    // line; before it, the texture would be freed. Callers get a borrowed pointer and must retain
    // the texture to outlive its removal from the cache.
    m_textures[name] = texture;
    texture->release();  // the cache's RefPtr holds the one reference
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto found = m_textures.find(name);
    return found == m_textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    m_textures.erase(name);
}

// Follows the same order as addImage, so both agree on the size, but it stores no texture and does
// not log a missing picture.
std::optional<Size> TextureCache::pictureSize(const std::string& name) {
    if (Texture* loaded = getTextureForKey(name))
        return loaded->getContentSize();
    if (auto size = readPngSize(Files::instance().fullPath(name)))
        return size;
    auto listed = manifest().find(name);
    if (listed != manifest().end())
        return listed->second;
    return std::nullopt;
}

std::optional<Size> TextureCache::readPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Room for the 8-byte signature, the first chunk's 4-byte length and 4-byte type, then width
    // and height of 4 bytes each. A shorter file fails the read and gives nothing.
    std::string header(24, '\0');
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size())))
        return std::nullopt;
    return pngSizeOfBytes(header);
}

std::optional<Size> TextureCache::pngSizeOfBytes(const std::string& bytes) {
    if (bytes.size() < 24)
        return std::nullopt;
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // PNG stores numbers with the highest byte first: 00 00 01 40 gives 320. The bytes are
    // unsigned, so values from 0x80 up are not sign-extended.
    auto bigEndian = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
               (uint32_t(header[at + 2]) << 8) | uint32_t(header[at + 3]);
    };
    const uint32_t width = bigEndian(16);
    const uint32_t height = bigEndian(20);
    if (width == 0 || height == 0)
        return std::nullopt;
    return Size(static_cast<float>(width), static_cast<float>(height));
}

std::map<std::string, Size> TextureCache::parseManifest(const std::string& text) {
    std::map<std::string, Size> sizes;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The '#' counts only in the first column. Taking '\r' as blank lets empty lines of a CRLF
        // file pass without a log line.
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream row(line);
        std::string name;
        float width = -1;
        float height = -1;
        // Fields are split at white space, so a name cannot contain a space. Text after the height
        // is ignored: "hero.png 64 32 note" gives 64 by 32.
        row >> name >> width >> height;
        if (!row || width < 0 || height < 0) {
            Log::print("Bad picture manifest line: %s\n", line.c_str());
            continue;
        }
        // A name listed twice keeps its last size. Unlike in a PNG header, a size of 0 is accepted
        // here.
        sizes[name] = Size(width, height);
    }
    return sizes;
}

const std::map<std::string, Size>& TextureCache::manifest() {
    // The optional tells "not read yet" from "read but empty", so a missing manifest is looked for
    // once and not again until clear.
    if (!m_manifest) {
        auto text = Files::instance().readAll(kManifestName);
        m_manifest = text ? parseManifest(*text) : std::map<std::string, Size>();
    }
    return *m_manifest;
}

void TextureCache::clear() {
    m_textures.clear();
    m_manifest.reset();
    m_logged.clear();
}

}  // namespace engine
