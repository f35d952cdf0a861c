#include "ArtLibrary.h"

#include "ArtPainter.h"
#include "ArtTable.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{

struct Cache
{
    std::mutex mutex;
    std::condition_variable drawn; // a picture that was being drawn is in images now
    std::map<int, QImage> images;
    std::set<int> drawing;
    std::set<int> missing;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

// The threads that draw pictures ahead of their first use; joined before the cache goes.
struct Preparers
{
    std::mutex mutex;
    std::vector<std::thread> threads;
    ~Preparers() { JoinAll(); }
    void JoinAll()
    {
        std::lock_guard lock(mutex);
        for (std::thread& t : threads)
            t.join();
        threads.clear();
    }
};

Preparers& ThePreparers()
{
    TheCache(); // constructed first, so destroyed after the threads are joined
    static Preparers preparers;
    return preparers;
}

} // namespace

const ArtEntry* ArtLibrary::Find(int id)
{
    if (id == 0)
        return nullptr;
    for (const ArtEntry& entry : ArtTable())
    {
        if (entry.id == id || entry.chineseId == id)
            return &entry;
    }
    return nullptr;
}

bool ArtLibrary::IsChineseId(int id)
{
    const ArtEntry* entry = Find(id);
    return entry != nullptr && entry->chineseId == id;
}

QImage ArtLibrary::Image(int id)
{
    Cache& cache = TheCache();
    std::unique_lock lock(cache.mutex);
    // A picture another thread is drawing now is waited for, not drawn twice.
    cache.drawn.wait(lock, [&] { return !cache.drawing.contains(id); });
    if (const auto found = cache.images.find(id); found != cache.images.end())
        return found->second;
    const ArtEntry* entry = Find(id);
    if (entry == nullptr)
    {
        if (id != 0)
            cache.missing.insert(id);
        return {};
    }
    // Drawn outside the lock, so that pictures are drawn side by side.
    cache.drawing.insert(id);
    lock.unlock();
    QImage image = ArtPainter::Render(*entry, entry->chineseId == id);
    lock.lock();
    cache.drawing.erase(id);
    cache.images.emplace(id, image);
    cache.drawn.notify_all();
    return image;
}

void ArtLibrary::PrepareInBackground(std::vector<int> ids)
{
    Preparers& preparers = ThePreparers();
    std::lock_guard lock(preparers.mutex);
    preparers.threads.emplace_back(
        [ids = std::move(ids)]
        {
            for (int id : ids)
                Image(id);
        });
}

void ArtLibrary::FinishPreparing()
{
    ThePreparers().JoinAll();
}

QSize ArtLibrary::Size(int id)
{
    const ArtEntry* entry = Find(id);
    return entry == nullptr ? QSize() : QSize(entry->width, entry->height);
}

std::vector<int> ArtLibrary::MissingIds()
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    return {cache.missing.begin(), cache.missing.end()};
}

void ArtLibrary::ForgetMissing()
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.missing.clear();
}
