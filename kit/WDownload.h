// The background download: the bytes of one web address fetched into memory on a worker thread
// (libcurl's easy interface), with progress reports and the result handed to the main thread.
//
// Its user fills the handlers and the address, then calls start(). Only http and https
// addresses are fetched; redirects are followed up to kMaxRedirects, and a body larger than the
// size limit ends the transfer. A failure of any kind (no transfer, a transfer error, an HTTP
// status outside 200 to 299, a body shorter or longer than the size announced) reaches the
// result handler as status 1 without data; a body whose size was not announced is judged by the
// transfer alone. stop() may be called from any thread: it ends a transfer under way through a
// flag that the transfer's progress step reads, and returns once the worker has finished.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
class Stage;
}

class WDownload {
public:
    using ResultHandler =
        std::function<void(int status, std::string name, std::string extension, std::string data)>;
    using ProgressHandler = std::function<void(float total, float received, float speed)>;

    static constexpr long kMaxRedirects = 5;
    static constexpr size_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;
    // A connection that cannot be made in this time, or a transfer that moves less than one byte
    // a second for kStallSeconds, fails instead of holding the download forever.
    static constexpr long kConnectSeconds = 15;
    static constexpr long kStallSeconds = 30;

    // Made on first use, kept to the end of the process (the test rig resets it).
    static WDownload* getInstance();
    ~WDownload();

    // Written directly by the user, on the main thread, before start().
    ResultHandler funcCallBack;
    ProgressHandler funcProcess;
    std::string url;

    // Starts a transfer of url unless one is running.
    void start();
    // Ends a running transfer and waits for its worker. Any thread but the worker's.
    void stop();
    bool isRunning();

    // The final HTTP status and content type of the last result handed over (0 and empty when
    // no answer came). Main thread.
    long getResponseCode() const { return m_responseCode; }
    const std::string& getContentType() const { return m_contentType; }
    // The largest body taken; a larger one fails the transfer.
    void setMaxBodyBytes(size_t bytes) { m_maxBodyBytes = bytes; }
    // What makes the transfer handles (libcurl's curl_easy_init unless a test says otherwise,
    // to see a transfer that cannot be made). Main thread, while no transfer runs.
    using HandleMaker = CURL* (*)();
    static void setHandleMaker(HandleMaker maker);

    // The library's write step: appends what came to the transfer's buffer; a body beyond the
    // limit (or no buffer) reports 0, which ends the transfer.
    static size_t writes(char* data, size_t size, size_t count, void* transfer);
    // The library's progress step: reports, and ends the transfer once stop() asked for it.
    static int process(void* transfer, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t);
    // Calls the progress handler when it is set. Main thread.
    void _sendProcess(float total, float received, float speed);

private:
    struct Transfer;

    WDownload() = default;
    void run(std::shared_ptr<Transfer> transfer);
    void perform(Transfer& transfer);
    static size_t writes_impl(Transfer* transfer, const char* data, size_t bytes);
    static int process_impl(Transfer& transfer, double total, double received);
    void finish(const std::shared_ptr<Transfer>& transfer);
    void deliver(Transfer& transfer);
    // The instance if one exists (for work that arrives late), else null.
    static WDownload* existing();

    std::mutex m_lock;
    bool m_running = false;
    std::shared_ptr<Transfer> m_transfer;
    std::thread m_worker;
    size_t m_maxBodyBytes = kDefaultMaxBodyBytes;
    // The number of the latest transfer started; results of earlier ones are dropped. Main thread.
    uint64_t m_serial = 0;
    long m_responseCode = 0;
    std::string m_contentType;
};

// The seconds field (0 to 59) of the local time now.
int __getSecondTimes();
// The text after the last "/" or "\", cut before its last ".".
std::string __getFileName(std::string address);
// The text after the last "." of the whole address; the whole address when it has none.
std::string __getExtension(std::string address);
