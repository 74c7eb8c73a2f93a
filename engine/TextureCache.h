// The pictures the program shows, by name: their size in points, read from the PNG header of a
// real file when one exists, else from the picture manifest that lists every name the code uses.
//
// Nothing is decoded: headless, a picture is its name and size. A name found in neither place
// gives no texture and logs one line (once per name). Main thread only.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Texture : public Ref {
public:
    // Where the size came from.
    enum class Source { File, Manifest };

    Texture(const std::string& name, const Size& size, Source source);

    const std::string& getName() const { return m_name; }
    const Size& getContentSize() const { return m_size; }
    Source getSource() const { return m_source; }

private:
    std::string m_name;
    Size m_size;
    Source m_source;
};

class TextureCache {
public:
    static constexpr const char* kManifestName = "pictures.manifest";

    static TextureCache& instance();

    // The texture of that name, loaded on first use; null (and one log line per name) when the
    // picture is neither a readable PNG file nor listed in the manifest.
    Texture* addImage(const std::string& name);
    // The texture if it is loaded already, else null; loads nothing.
    Texture* getTextureForKey(const std::string& name) const;
    // Forgets the cache's reference; sprites that show the texture keep theirs.
    void removeTextureForKey(const std::string& name);
    bool hasTexture(const std::string& name) const { return m_textures.count(name) != 0; }
    size_t size() const { return m_textures.size(); }

    // The size the name would have, without loading it: file, then manifest, else nothing.
    std::optional<Size> pictureSize(const std::string& name);
    // Width and height from a PNG file's header (signature and IHDR chunk), or nothing.
    static std::optional<Size> readPngSize(const std::string& path);
    // The same from the bytes of a PNG file (at least its first 24), e.g. a downloaded one; a
    // header that names no pixels (a width or height of 0) gives nothing either.
    static std::optional<Size> pngSizeOfBytes(const std::string& bytes);
    // Manifest lines "name width height"; '#' starts a comment line. Bad lines are skipped with
    // a log line.
    static std::map<std::string, Size> parseManifest(const std::string& text);

    // Empties the cache and the manifest (read again on next use) and the names already logged.
    void clear();

private:
    TextureCache() = default;
    const std::map<std::string, Size>& manifest();

    std::map<std::string, RefPtr<Texture>> m_textures;
    std::optional<std::map<std::string, Size>> m_manifest;
    std::set<std::string> m_logged;
};

}  // namespace engine
