// A picture fetched from a web address and turned into a texture. The loader always calls back
// once per load: with the texture, or with none when the download failed, the answer is not a
// picture (judged by its HTTP status and content type) or its bytes do not decode. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/TextureCache.h"

class WImageLoader : public engine::Ref {
public:
    // Receives an autoreleased texture (retain it to keep it), or null.
    using Callback = std::function<void(engine::Texture*)>;

    // A loader with an empty callback.
    static WImageLoader* create();

    void setFuncCallBack(Callback callback) { m_funcCallBack = std::move(callback); }
    const Callback& getFuncCallBack() const { return m_funcCallBack; }

    // Starts the download through WDownload. The loader stays alive until it has called back.
    // While another download runs, it calls back with none at the next frame.
    void load(const std::string& url);

    // Whether an answer with this content type may be a picture: an image type, or a generic
    // binary one (or none) that the decoder then judges.
    static bool isPictureType(const std::string& contentType);

private:
    WImageLoader() = default;
    void complete(engine::Texture* texture);

    Callback m_funcCallBack;
};
