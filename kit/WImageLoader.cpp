// The picture loader over the background download; the picture is decoded from its PNG header.
#include "kit/WImageLoader.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/Stage.h"
#include "kit/WDownload.h"
#include "kit/WTexture2D.h"

namespace {
std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

WImageLoader* WImageLoader::create() {
    auto* loader = new WImageLoader();
    loader->autorelease();
    return loader;
}

bool WImageLoader::isPictureType(const std::string& contentType) {
    const std::string type = lowered(contentType.substr(0, contentType.find(';')));
    return type.empty() || type.rfind("image/", 0) == 0 || type == "application/octet-stream";
}

void WImageLoader::load(const std::string& url) {
    // The work waiting for the answer holds the loader, whatever its owner does meanwhile; work
    // that is dropped (the download reset) lets go of it.
    engine::RefPtr<WImageLoader> self(this);
    WDownload* download = WDownload::getInstance();
    if (download->isRunning()) {
        engine::Log::print("WImageLoader: another download is running\n");
        engine::Stage::instance().post([self] { self->complete(nullptr); });
        return;
    }
    download->url = url;
    download->funcProcess = [](float total, float received, float) {
        engine::Log::print("%.2f %%\n", received * 100 / total);
    };
    download->funcCallBack = [self, url](int status, std::string, std::string, std::string data) {
        WDownload* source = WDownload::getInstance();
        // The handlers belong to this load only.
        source->funcCallBack = nullptr;
        source->funcProcess = nullptr;
        if (status != 0 || !isPictureType(source->getContentType())) {
            self->complete(nullptr);
            return;
        }
        const auto size = engine::TextureCache::pngSizeOfBytes(data);
        if (!size) {
            self->complete(nullptr);
            return;
        }
        // The texture is named by its address, which no picture file of the program bears.
        auto* texture = new WTexture2D(url, *size, engine::Texture::Source::File);
        texture->autorelease();
        self->complete(texture);
    };
    download->start();
}

void WImageLoader::complete(engine::Texture* texture) {
    if (Callback callback = m_funcCallBack)
        callback(texture);
}
