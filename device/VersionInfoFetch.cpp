/*
 * Start puts up a wait message and posts the download to a worker; Finish, polled from the tick,
 * replaces the message with the outcome. m_fetching belongs to the UI side, while m_fetched
 * carries the result across threads and is read once the worker is no longer busy.
 */
#include "device/VersionInfoFetch.h"

#include "device/DeviceHost.h"
#include "platform/net/HttpDownload.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/DialogBall.h"

#include <string>
#include <utility>

void VersionInfoFetch::Start(DialogBall& dialog, UiBall* owner)
{
    if (m_fetching)
        return;
    DeviceHost* host = DeviceHost::Get();
    // Address and path are copied here and moved into the job, so the worker does not use the
    // host. Without a host both stay empty, which the job counts as a failed download.
    std::string url = host ? host->GetVersionInfoUrl() : std::string();
    std::string path = host ? host->GetVersionInfoPath() : std::string();
    dialog.Printf("%s", "Retrieving version info from the web\n\nPlease wait...");
    dialog.Show(owner, false, 0, 0);
    m_fetched.store(false);
    m_fetching = m_worker.Post([this, url = std::move(url), path = std::move(path)] {
        m_fetched.store(!url.empty() && !path.empty() && HttpDownload::ToFile(url, path));
    });
}

bool VersionInfoFetch::Finish(DialogBall& dialog, UiBall* owner)
{
    if (m_fetching)
        UiTickDemand::Keep();
    if (!m_fetching || m_worker.IsBusy())
        return false;
    m_fetching = false;
    const bool fetched = m_fetched.load();
    dialog.Detach();
    dialog.Printf("%s", fetched ? "Version info updated" : "Web connection failed");
    dialog.Show(owner, !fetched, DialogBall::ID_OK, 0);
    return true;
}
