// The background download over libcurl's easy interface. Each transfer keeps its own state
// (buffer, sizes, speed, abort flag), shared by the worker and the main-thread work it posts, so
// a transfer that stop() ended can never mix with the next one.
#include "kit/WDownload.h"

#include <cstdlib>
#include <ctime>
#include <utility>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Stage.h"
#include "kit/WFile.h"

// The worker's closure, m_transfer and the posted result each hold a share, so the state outlives
// whichever of them lets go first. While the worker runs, only the abort flag is written from
// another thread, hence the atomic.
struct WDownload::Transfer {
    uint64_t serial = 0;
    std::string url;
    engine::Stage* stage = nullptr;
    size_t maxBody = 0;
    std::atomic<bool> abort{false};
    // The worker's until it hands the transfer over.
    std::string body;
    bool tooLarge = false;
    float lastTotal = 0;
    float lastReceived = 0;
    float speed = 0;
    int secondMark = 0;
    // Stays at this failure when no handle could be made or the address was empty, so deliver()
    // reports status 1.
    CURLcode code = CURLE_FAILED_INIT;
    long responseCode = 0;
    std::string contentType;
    // A negative value means that no size was announced, and deliver() then leaves the length
    // check out.
    curl_off_t announced = -1;
    char error[CURL_ERROR_SIZE] = {};
};

namespace {
WDownload* g_instance = nullptr;
std::atomic<uint64_t> g_serials{0};
std::atomic<WDownload::HandleMaker> g_handleMaker{&curl_easy_init};

void cleanUpAtExit() {
    // A transfer still under way ends before the library's state goes.
    if (g_instance)
        g_instance->stop();
    curl_global_cleanup();
}

// The library's global set-up, once for the whole process, with its clean-up at exit.
bool libraryReady() {
    // A local static is initialised once even when threads race here, and a failed set-up is
    // remembered, not retried.
    static const bool ready = [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return false;
        std::atexit(cleanUpAtExit);
        return true;
    }();
    return ready;
}
}  // namespace

// localtime_r fills the caller's own struct, which matters because start() and process_impl() call
// this from different threads.
int __getSecondTimes() {
    const std::time_t now = static_cast<std::time_t>(engine::Clock::timeOfDay().seconds);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_sec;
}

std::string __getFileName(std::string address) {
    return WFile::getFilename(address);
}

std::string __getExtension(std::string address) {
    return WFile::getExtension(address);
}

WDownload* WDownload::getInstance() {
    return engine::makeOnce(g_instance, "WDownload", [] { return new WDownload(); });
}

void WDownload::setHandleMaker(HandleMaker maker) {
    // The registered reset puts curl_easy_init back. The worker reads the maker from its own
    // thread, hence the atomic.
    engine::ResetRegistry::add("WDownload handle maker", [] { g_handleMaker = &curl_easy_init; });
    g_handleMaker = maker ? maker : &curl_easy_init;
}

WDownload* WDownload::existing() {
    return g_instance;
}

WDownload::~WDownload() {
    stop();
}

bool WDownload::isRunning() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_running;
}

void WDownload::start() {
    std::thread previous;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_running)
            return;
        // Moved out under the lock but joined after it is released: the worker takes m_lock in
        // finish(), and a join that held it could wait forever.
        previous = std::move(m_worker);
    }
    // A worker that has handed its result over is at its end; it is joined before the next.
    if (previous.joinable())
        previous.join();
    auto transfer = std::make_shared<Transfer>();
    transfer->serial = ++g_serials;
    transfer->url = url;
    transfer->stage = &engine::Stage::instance();
    transfer->maxBody = m_maxBodyBytes;
    transfer->secondMark = __getSecondTimes();
    // From here on deliver() drops the results of earlier transfers, even those already posted to
    // the stage.
    m_serial = transfer->serial;
    std::lock_guard<std::mutex> lock(m_lock);
    m_running = true;
    m_transfer = transfer;
    // The thread handle is stored under the same lock as the transfer, so a stop() from another
    // thread finds both the flag to set and the worker to join.
    m_worker = std::thread([this, transfer] { run(transfer); });
}

// m_serial stays as it is, so the result of a stopped transfer can still reach deliver() and the
// handler, unless a later start() has changed the number.
void WDownload::stop() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_running = false;
        if (m_transfer)
            m_transfer->abort = true;
        m_transfer.reset();
        worker = std::move(m_worker);
    }
    if (worker.joinable())
        worker.join();
}

void WDownload::run(std::shared_ptr<Transfer> transfer) {
    perform(*transfer);
    finish(transfer);
}

void WDownload::perform(Transfer& transfer) {
    CURL* curl = libraryReady() ? g_handleMaker.load()() : nullptr;
    if (!curl)
        return;  // no transfer: reported as a failure
    if (transfer.url.empty()) {
        curl_easy_cleanup(curl);
        return;
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer.error);
    curl_easy_setopt(curl, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADER, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Refuses a body by its announced size; writes_impl() keeps the same limit for bodies that
    // announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBody));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &WDownload::process);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WDownload::writes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    transfer.code = curl_easy_perform(curl);
    if (transfer.code == CURLE_FILESIZE_EXCEEDED)
        transfer.tooLarge = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.responseCode);
    char* type = nullptr;
    // The string belongs to the handle, so it is copied before the clean-up below.
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        transfer.contentType = type;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &transfer.announced);
    curl_easy_cleanup(curl);
}

void WDownload::finish(const std::shared_ptr<Transfer>& transfer) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // stop() (and a later start()) may have moved on already.
        if (m_transfer == transfer) {
            m_running = false;
            m_transfer.reset();
        }
    }
    // By the time this work runs the instance may be gone, so it is looked up again instead of
    // captured; the captured share keeps the transfer alive.
    transfer->stage->post([transfer] {
        if (WDownload* download = existing())
            download->deliver(*transfer);
    });
}

void WDownload::deliver(Transfer& transfer) {
    if (transfer.serial != m_serial)
        return;
    m_responseCode = transfer.responseCode;
    m_contentType = transfer.contentType;
    // Example: 1000 bytes announced and 600 in the body make `whole` false, so status 1 goes out
    // even when libcurl and the HTTP status report success.
    const bool whole =
        transfer.announced < 0 || static_cast<size_t>(transfer.announced) == transfer.body.size();
    const bool ok =
        transfer.code == CURLE_OK && transfer.responseCode >= 200 && transfer.responseCode < 300 && whole;
    if (transfer.tooLarge) {
        engine::Log::print("WDownload: the body is larger than %zu bytes\n", transfer.maxBody);
    } else if (!ok && transfer.code != CURLE_OK && transfer.error[0]) {
        engine::Log::print("WDownload: %s\n", transfer.error);
    }
    if (!funcCallBack)
        return;
    // A copy is called, so a handler that replaces funcCallBack does not destroy itself while it
    // runs.
    ResultHandler handler = funcCallBack;
    handler(ok ? 0 : 1, __getFileName(transfer.url), __getExtension(transfer.url),
            ok ? std::move(transfer.body) : std::string());
}

size_t WDownload::writes(char* data, size_t size, size_t count, void* transfer) {
    return writes_impl(static_cast<Transfer*>(transfer), data, size * count);
}

size_t WDownload::writes_impl(Transfer* transfer, const char* data, size_t bytes) {
    if (!transfer)
        return 0;
    // body.size() never exceeds maxBody, so the subtraction cannot wrap. With a limit of 10 and 8
    // bytes held, 2 more fit and 3 are refused. Returning 0 for a non-empty block makes libcurl
    // fail the transfer.
    if (bytes > transfer->maxBody - transfer->body.size()) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int WDownload::process(void* transfer, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* state = static_cast<Transfer*>(transfer);
    // A non-zero return makes libcurl end the transfer; this is how stop() reaches a worker inside
    // curl_easy_perform().
    if (state->abort)
        return 1;
    return process_impl(*state, static_cast<double>(total), static_cast<double>(received));
}

int WDownload::process_impl(Transfer& transfer, double total, double received) {
    // libcurl passes 0 while the size is unknown, so no progress is posted until a total is known.
    if (total > 0) {
        const int second = __getSecondTimes();
        if (second != transfer.secondMark) {
            transfer.speed = static_cast<float>(received) - transfer.lastReceived;
            transfer.secondMark = second;
        }
        const uint64_t serial = transfer.serial;
        const float sent = received > 0 ? static_cast<float>(received) : 0.0f;
        // Plain values and the serial are captured, not the transfer, so a report that arrives
        // after a newer start() is recognised and dropped.
        transfer.stage->post([serial, total = static_cast<float>(total), sent, speed = transfer.speed] {
            WDownload* download = existing();
            if (download && download->m_serial == serial)
                download->_sendProcess(total, sent, speed);
        });
    }
    transfer.lastTotal = static_cast<float>(total);
    transfer.lastReceived = static_cast<float>(received);
    return 0;
}

void WDownload::_sendProcess(float total, float received, float speed) {
    if (funcProcess) {
        ProgressHandler handler = funcProcess;
        handler(total, received, speed);
    }
}
