/*
 * Starts downloads, prints and opens tabs through small JavaScript functions, then queues the
 * caller's completion with its result already settled. Printing keeps a fixed order: start gives
 * out a ticketed job, then send checks the ticket, builds a fresh frame, adds one JPEG per page
 * and asks for the dialog.
 */
#include "platform/web/WebServices.hpp"

#include <emscripten.h>

#include "platform/services/ImageCodec.hpp"

namespace dulcora {

namespace {

// The JavaScript in EM_JS and EM_ASM blocks is not C++: the formatter must leave it as written.
// clang-format off
// A download the player keeps; the browser asks where, or puts it in the downloads folder.
EM_JS(int, dulcora_download, (const char* name, const char* type, const std::uint8_t* bytes, int size), {
    try {
        // slice copies the bytes out of the program's heap, so the caller may free its buffer once
        // this returns.
        const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: UTF8ToString(type)});
        const a = document.createElement('a');
        a.href = URL.createObjectURL(blob);
        a.download = UTF8ToString(name);
        a.rel = 'noopener';
        document.body.appendChild(a);
        a.click();
        a.remove();
        // The click only starts the download, so the URL is kept a minute for the browser to read
        // through.
        setTimeout(() => URL.revokeObjectURL(a.href), 60000);
        return 1;
    } catch (e) {
        return 0;
    }
});

// A hidden frame holding one picture per page, printed through the browser's dialog.
EM_JS(int, dulcora_print_open, (), {
    try {
        // With the old frame left in place, its pages would print again with the new ones.
        const old = document.getElementById('dulcora-print');
        if (old) old.remove();
        const f = document.createElement('iframe');
        f.id = 'dulcora-print';
        f.style.cssText = 'position:fixed;right:0;bottom:0;width:0;height:0;border:0';
        document.body.appendChild(f);
        const d = f.contentDocument;
        d.open();
        d.write('<!doctype html><title>Dulcora</title><style>@page{margin:12mm}body{margin:0}' +
                'img{display:block;width:100%;page-break-after:always;break-after:page}</style><body></body>');
        d.close();
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, dulcora_print_page, (const std::uint8_t* bytes, int size), {
    const f = document.getElementById('dulcora-print');
    if (!f) return 0;
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'image/jpeg'});
    const img = f.contentDocument.createElement('img');
    img.src = URL.createObjectURL(blob);
    f.contentDocument.body.appendChild(img);
    return 1;
});

// Waits for the pictures to decode, as printing sooner could give blank pages; one that fails does
// not hold up the rest. The 1 comes back before the dialog opens, so it means only that printing
// was set going.
EM_JS(int, dulcora_print_go, (), {
    const f = document.getElementById('dulcora-print');
    if (!f) return 0;
    const imgs = Array.from(f.contentDocument.images);
    Promise.all(imgs.map((i) => i.decode().catch(() => {}))).then(() => {
        if (Module.onPrint) Module.onPrint(imgs.length);
        f.contentWindow.focus();
        f.contentWindow.print();
    });
    return 1;
});

EM_JS(int, dulcora_open_tab, (const char* url), {
    const w = window.open(UTF8ToString(url), '_blank', 'noopener');
    if (Module.onOpenLink) Module.onOpenLink(UTF8ToString(url));
    return 1;
});

// A4 less the page margins above, in points.
constexpr PageSize kPage{595.0 - 68.0, 842.0 - 68.0};

} // namespace

void WebSaveDialog::saveFile(const std::string& proposedName, std::vector<std::uint8_t> bytes, Done done) {
    const std::string name = sanitizeFileName(proposedName);
    // The length test wants something before ".jpg": the bare ending is 4 long and fails, "a.jpg"
    // is 5 and passes.
    const bool jpeg = name.size() > 4 && (name.ends_with(".jpg") || name.ends_with(".jpeg"));
    bool ok = !bytes.empty() && dulcora_download(name.c_str(), jpeg ? "image/jpeg" : "application/octet-stream",
                                                 bytes.data(), static_cast<int>(bytes.size())) != 0;
    if (ok) m_downloads.push_back(name);
    m_ready.push_back([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void WebSaveDialog::poll() {
    std::deque<std::function<void()>> now;
    // A completion may queue another; swapping first leaves that one for the next poll and keeps
    // this loop's iterators valid.
    now.swap(m_ready);
    for (auto& f : now) f();
}

void WebPrinter::start(Started started) {
    // Each start makes earlier jobs stale: after two starts m_ticket is 2, and sending job 1
    // fails.
    const std::uint64_t ticket = ++m_ticket;
    m_ready.push_back([started = std::move(started), ticket] {
        // The 12 mm margin is about 34 points a side, so the job gets 527 by 774.
        if (started) started(PrintJob(ticket, kPage));
    });
}

void WebPrinter::send(PrintJob job, Sent sent) {
    // The frame is opened last, so a stale or empty job leaves the previous one alone.
    bool ok = job.ticket() == m_ticket && !job.pages().empty() && dulcora_print_open() != 0;
    for (const Image& page : job.pages()) {
        if (!ok) break;
        auto jpeg = encodeJpeg(page, 95);
        // One page that cannot be encoded or added fails the whole job before the dialog.
        ok = jpeg && dulcora_print_page(jpeg->data(), static_cast<int>(jpeg->size())) != 0;
    }
    ok = ok && dulcora_print_go() != 0;
    if (ok) ++m_printed;
    m_ready.push_back([sent = std::move(sent), ok] {
        if (sent) sent(ok);
    });
}

void WebPrinter::poll() {
    std::deque<std::function<void()>> now;
    now.swap(m_ready);
    for (auto& f : now) f();
}

bool WebStoreLinks::open(const std::string& link, Done done) {
    auto id = storeLinkPackageId(link);
    // A refused link answers false here, and its completion is never called.
    if (!id) return false;
    const std::string page = storeWebPageFor(*id);
    dulcora_open_tab(page.c_str());
    m_opened.push_back(link);
    m_ready.push_back([done = std::move(done)] {
        if (done) done(true);
    });
    return true;
}

void WebStoreLinks::poll() {
    std::deque<std::function<void()>> now;
    now.swap(m_ready);
    for (auto& f : now) f();
}

} // namespace dulcora
// clang-format on
