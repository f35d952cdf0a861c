#include "ArtLibrary.h"

#include "ArtPainter.h"
#include "ArtTable.h"

#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <set>

namespace
{

struct Cache
{
    QMutex mutex;
    std::map<int, QImage> images;
    std::set<int> missing;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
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
    QMutexLocker lock(&cache.mutex);
    if (const auto found = cache.images.find(id); found != cache.images.end())
        return found->second;
    const ArtEntry* entry = Find(id);
    if (entry == nullptr)
    {
        if (id != 0)
            cache.missing.insert(id);
        return {};
    }
    QImage image = ArtPainter::Render(*entry, entry->chineseId == id);
    cache.images.emplace(id, image);
    return image;
}

QSize ArtLibrary::Size(int id)
{
    const ArtEntry* entry = Find(id);
    return entry == nullptr ? QSize() : QSize(entry->width, entry->height);
}

std::vector<int> ArtLibrary::MissingIds()
{
    Cache& cache = TheCache();
    QMutexLocker lock(&cache.mutex);
    return {cache.missing.begin(), cache.missing.end()};
}

void ArtLibrary::ForgetMissing()
{
    Cache& cache = TheCache();
    QMutexLocker lock(&cache.mutex);
    cache.missing.clear();
}
