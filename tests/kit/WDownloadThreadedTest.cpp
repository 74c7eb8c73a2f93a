// The background download and the picture loader against an HTTP server on 127.0.0.1 that the
// test starts: redirects, bodies with and without a size, failures of every kind, start() while
// running, stop() from another thread midway, and the loader's one callback per load.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/TestRig.h"
#include "kit/WDownload.h"
#include "kit/WImageLoader.h"
#include "support/HttpServer.h"

using testing_http::Answer;
using testing_http::HttpServer;

namespace {
// The status starts at -1, which is neither success (0) nor failure (1), so a fetch that never got
// its callback fails both kinds of check.
struct Result {
    int status = -1;
    std::string name;
    std::string extension;
    std::string data;
};

// Joins the local server, the frame-stepping rig and the shared downloader. The worker's result is
// handed over during a frame, so a test has to step frames before it looks at the results.
class DownloadTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        download = WDownload::getInstance();
        // Every callback is appended rather than overwriting the last one, so the tests can also
        // prove that a result came once and not twice.
        download->funcCallBack = [this](int status, std::string name, std::string extension,
                                        std::string data) {
            results.push_back({status, name, extension, data});
        };
    }

    // Frames, each after the worker posted something, until `done` holds; bounded.
    template <class Pred>
    bool framesUntil(Pred done) {
        // Each pass waits for the worker before it runs a frame. If nothing is posted in time the
        // loop gives up and reports the condition as it stands, so a stuck transfer fails the test
        // instead of hanging it.
        for (int i = 0; i < 500 && !done(); ++i) {
            if (!rig.waitPosted(1))
                return done();
            rig.frame();
        }
        return done();
    }
    // Starts a download of the path and steps frames until its result has come.
    Result fetch(const std::string& address) {
        // Results from earlier fetches stay in the list, so completion is a growth of the list and
        // not merely a list that isn't empty.
        const size_t before = results.size();
        download->url = address;
        download->start();
        EXPECT_TRUE(framesUntil([&] { return results.size() > before; }));
        // Running must already be cleared when the callback has been delivered, or the next
        // start() would be ignored.
        EXPECT_FALSE(download->isRunning());
        return results.size() > before ? results.back() : Result();
    }

    // Starts a download of "/held.png", 1000 bytes of which the server sends 100 and then holds
    // the rest until released; answers whether the transfer got that far.
    bool startHeld() {
        // With 100 of 1000 bytes sent, the transfer is certainly under way and cannot finish by
        // itself. That lets a test call start() or stop() midway without relying on timing. The
        // test must release the server if it wants the rest.
        Answer held;
        held.body = std::string(1000, 'h');
        held.holdAfter = 100;
        server.route("/held.png", held);
        download->url = server.url("/held.png");
        download->start();
        return server.waitHolding();
    }

    // Declared before the rig, so they outlive its reset.
    HttpServer server;
    std::vector<Result> results;
    engine::TestRig rig;
    WDownload* download = nullptr;
};

Answer body(std::string bytes, std::string type = "image/png") {
    Answer answer;
    answer.body = std::move(bytes);
    answer.contentType = std::move(type);
    return answer;
}
}  // namespace

TEST_F(DownloadTest, FetchesTheBodyFollowingRedirectsAndNamesItFromTheAddress) {
    const std::string png = testing_http::pngBytes(64, 32);
    server.route("/pic.png", body(png));
    // The redirect carries a five-byte body of its own, so the test can tell whether that text
    // leaks into the picture's data.
    Answer moved;
    moved.status = 302;
    moved.headers = {"Location: /pic.png"};
    moved.body = "moved";
    server.route("/old/pic.png", moved);
    std::vector<float> totals;
    // Collects the announced totals. The last one must be the picture's size, not the size of the
    // redirect's body, and the received count may at no point exceed the total.
    download->funcProcess = [&](float total, float received, float) {
        totals.push_back(total);
        EXPECT_LE(received, total);
    };

    const Result result = fetch(server.url("/old/pic.png"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.name, "pic");
    EXPECT_EQ(result.extension, "png");
    EXPECT_EQ(result.data, png);
    // The exact list shows that the redirect was followed once and that neither address was asked
    // for twice.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/old/pic.png", "/pic.png"}));
    EXPECT_EQ(download->getResponseCode(), 200);
    EXPECT_EQ(download->getContentType(), "image/png");
    ASSERT_FALSE(totals.empty());
    EXPECT_EQ(totals.back(), static_cast<float>(png.size()));
}

TEST_F(DownloadTest, BodyWithoutAnnouncedSizeIsNotAFailure) {
    Answer unsized = body(std::string(5000, 'x'));
    // Without an announced length the end of the body is known only from the end of the
    // connection, so a missing size must not be taken for a cut transfer.
    unsized.announceLength = false;
    server.route("/stream", unsized);
    const Result result = fetch(server.url("/stream"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.data.size(), 5000u);
    EXPECT_EQ(result.name, "stream");
    // The path has no dot, so the extension is whatever follows the last dot of the whole address,
    // which lies in 127.0.0.1. With port 8080 that would be "1:8080/stream".
    EXPECT_EQ(result.extension, "1:" + server.url("/stream").substr(server.url("").rfind(':') + 1));
}

TEST_F(DownloadTest, EveryKindOfFailureGivesStatusOneWithoutData) {
    // The server promises 1000 bytes and sends 100, so the data received so far must be dropped
    // and not passed on as a short success.
    Answer cut = body(std::string(100, 'x'));
    cut.claimedLength = 1000;
    server.route("/cut", cut);
    server.route("/big", body(std::string(4096, 'b')));
    // The same 4096 bytes without a length: the limit of 1024 cannot be applied up front here and
    // has to be checked while the body grows.
    Answer bigStream = body(std::string(4096, 'b'));
    bigStream.announceLength = false;
    server.route("/bigstream", bigStream);
    Answer loop;
    loop.status = 302;
    loop.headers = {"Location: /loop"};
    server.route("/loop", loop);
    download->setMaxBodyBytes(1024);
    struct Case {
        const char* name;
        std::string address;
    };
    // The rows fail at different stages: in the server's answer, in the middle of the body, before
    // any request because of the address, or when connecting. The caller sees the same status 1
    // and empty data for each.
    const Case cases[] = {
        {"a 404 page", server.url("/missing.png")},
        {"a body cut short of its size", server.url("/cut")},
        {"a body announced over the size limit", server.url("/big")},
        {"a body growing over the size limit", server.url("/bigstream")},
        {"endless redirects", server.url("/loop")},
        {"a file address", "file:///etc/hostname"},
        {"an address that is no address", "not an address"},
        {"a port where nobody listens", "http://127.0.0.1:1/x.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = fetch(c.address);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.data, "");
    }
    const std::vector<std::string> requests = server.requests();
    // One request for the address itself plus one for each redirect followed; the download gives
    // up at the next one.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/loop"), 1 + WDownload::kMaxRedirects);
    const std::string log = rig.logText();
    // The message must appear twice, once for the announced body and once for the growing one.
    // Searching again from first + 1 skips the first hit.
    const size_t first = log.find("the body is larger than 1024 bytes");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("the body is larger than 1024 bytes", first + 1), std::string::npos);
}

TEST_F(DownloadTest, EmptyAddressGivesStatusOneWithEmptyTexts) {
    // Even with nothing to fetch the callback still comes, so a caller waiting for a result is not
    // left hanging.
    const Result result = fetch("");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.name, "");
    EXPECT_EQ(result.extension, "");
    EXPECT_EQ(result.data, "");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(DownloadTest, TransferThatCannotBeMadeFailsAndClearsRunning) {
    server.route("/pic.png", body("picture"));
    // Stands in for libcurl failing to create a handle. The name is still taken from the address,
    // but no request goes out.
    WDownload::setHandleMaker([]() -> CURL* { return nullptr; });
    const Result result = fetch(server.url("/pic.png"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.name, "pic");
    EXPECT_TRUE(server.requests().empty());
    // The maker is set on the class, not on this fixture, so it has to be put back or later
    // transfers would fail too. The fetch that follows proves that the failed start left the
    // downloader usable.
    WDownload::setHandleMaker(nullptr);
    EXPECT_EQ(fetch(server.url("/pic.png")).data, "picture");
}

TEST_F(DownloadTest, StartWhileRunningDoesNothing) {
    server.route("/other.png", body("other"));
    ASSERT_TRUE(startHeld());
    // The address is changed under a running transfer on purpose: the result must still be named
    // "held", so the worker cannot depend on this field after it has started.
    download->url = server.url("/other.png");
    download->start();
    EXPECT_TRUE(download->isRunning());
    server.release();
    ASSERT_TRUE(framesUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, 0);
    EXPECT_EQ(results[0].name, "held");
    EXPECT_EQ(results[0].data, std::string(1000, 'h'));
    // The second start() is dropped, not queued: "/other.png" is not requested even after the
    // first transfer ends.
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/held.png"});
}

TEST_F(DownloadTest, StopFromAnotherThreadAbortsMidwayAndJoins) {
    ASSERT_TRUE(startHeld());
    // The join returns only once stop() has, so the checks after it look at the state stop()
    // guarantees and need no waiting of their own.
    std::thread stopper([&] { download->stop(); });
    stopper.join();
    // stop() returned: the worker has finished and the connection is closed.
    EXPECT_FALSE(download->isRunning());
    EXPECT_TRUE(server.waitClientGone());
    // A stopped transfer still reports: its failure is delivered by the next frame, as long as no
    // new transfer has started in between.
    rig.frame();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, 1);
    // The downloader is ready for the next transfer.
    server.route("/next.png", body("next"));
    EXPECT_EQ(fetch(server.url("/next.png")).data, "next");
}

TEST_F(DownloadTest, ResultOfAStoppedTransferDoesNotReachTheNextOne) {
    server.route("/next.png", body("next"));
    ASSERT_TRUE(startHeld());
    // No frame runs between stop() and the next start(), so a result left by the stopped transfer
    // would still be undelivered at this point. It must be discarded, or the caller would take its
    // status 1 for the outcome of "/next.png".
    download->stop();
    download->url = server.url("/next.png");
    download->start();
    ASSERT_TRUE(framesUntil([&] { return !results.empty(); }));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].data, "next");
}

namespace {
class ImageLoaderTest : public DownloadTest {
public:
    // The size and name are copied inside the callback, so the checks do not depend on the texture
    // outliving it.
    struct Outcome {
        int calls = 0;
        bool texture = false;
        engine::Size size;
        std::string name;
    };
    // Loads the path with a loader nobody retains; steps frames until it has called back.
    Outcome loadPath(const std::string& path) {
        Outcome outcome;
        WImageLoader* loader = WImageLoader::create();
        // The callback writes to a local variable by reference, which is why loadPath steps frames
        // until the call has come before it returns.
        loader->setFuncCallBack([&outcome](engine::Texture* texture) {
            ++outcome.calls;
            outcome.texture = texture != nullptr;
            if (texture) {
                outcome.size = texture->getContentSize();
                outcome.name = texture->getName();
            }
        });
        loader->load(server.url(path));
        EXPECT_TRUE(framesUntil([&] { return outcome.calls > 0; }));
        rig.frames(2);  // a second callback would come by now
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }
};
}  // namespace

TEST_F(ImageLoaderTest, PictureBecomesATextureOfItsSize) {
    server.route("/pic.png", body(testing_http::pngBytes(48, 20)));
    const Outcome outcome = loadPath("/pic.png");
    EXPECT_TRUE(outcome.texture);
    EXPECT_EQ(outcome.size, engine::Size(48, 20));
    // The texture is named after the full address it was loaded from.
    EXPECT_EQ(outcome.name, server.url("/pic.png"));
}

TEST_F(ImageLoaderTest, AnythingButAPictureCallsBackWithNone) {
    // Each path is turned down for its own reason: "/lying.png" holds real picture bytes but is
    // declared as HTML, "/garbage.png" is declared as a picture but cannot be decoded, and
    // "/missing.png" has no route and gets an error page.
    server.route("/error.png", body("<html><body>Server error</body></html>", "text/html; charset=utf-8"));
    server.route("/lying.png", body(testing_http::pngBytes(8, 8), "text/html"));
    server.route("/garbage.png", body("not a picture at all, but long enough", "image/png"));
    server.route("/quiet.png", body("<p>no HTML word here</p>", "text/plain"));
    for (const char* path : {"/error.png", "/missing.png", "/lying.png", "/garbage.png", "/quiet.png"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(loadPath(path).texture);
    }
}

TEST_F(ImageLoaderTest, SecondLoadWhileOneRunsCallsBackWithNone) {
    Answer held = body(testing_http::pngBytes(4, 4));
    // Holding after 10 bytes keeps the shared downloader busy for as long as the test needs, so
    // the second load is sure to meet a running transfer.
    held.holdAfter = 10;
    server.route("/held.png", held);
    int firstCalls = 0;
    bool firstTexture = false;
    WImageLoader* first = WImageLoader::create();
    first->setFuncCallBack([&](engine::Texture* texture) {
        ++firstCalls;
        firstTexture = texture != nullptr;
    });
    first->load(server.url("/held.png"));
    ASSERT_TRUE(server.waitHolding());
    int secondCalls = 0;
    WImageLoader* second = WImageLoader::create();
    second->setFuncCallBack([&](engine::Texture* texture) {
        ++secondCalls;
        EXPECT_EQ(texture, nullptr);
    });
    // This address has no route and needs none: the loader is refused because the downloader is
    // busy.
    second->load(server.url("/pic.png"));
    EXPECT_EQ(secondCalls, 0);  // never inside load()
    rig.frame();
    EXPECT_EQ(secondCalls, 1);
    server.release();
    ASSERT_TRUE(framesUntil([&] { return firstCalls > 0; }));
    // The refused load must not disturb the running one, neither by taking over its callback nor
    // by aborting it.
    EXPECT_TRUE(firstTexture);
}

TEST_F(ImageLoaderTest, LoadStillRunningWhenTheProgramStopsLeavesNothingBehind) {
    Answer held = body(testing_http::pngBytes(4, 4));
    held.holdAfter = 10;
    server.route("/held.png", held);
    bool called = false;
    WImageLoader* loader = WImageLoader::create();
    loader->setFuncCallBack([&called](engine::Texture*) { called = true; });
    loader->load(server.url("/held.png"));
    ASSERT_TRUE(server.waitHolding());
    rig.frames(3);  // the frame-end pool has let go of the loader's own reference
    // As when the program stops: the download ends and its handlers go. The loader goes with the
    // work that held it (the sanitizer build's leak check sees to that) and never calls back.
    download->stop();
    download->funcCallBack = nullptr;
    // Runs whatever the stopped worker may have posted; this is the moment at which a late
    // callback would show.
    rig.frame();
    EXPECT_FALSE(called);
}
