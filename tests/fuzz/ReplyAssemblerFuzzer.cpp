// Feeds arbitrary bytes, cut into reports at places the input chooses, to the reply layer with a
// few frames queued. Besides the sanitizers' findings, a run stops when the layer removes more
// frames than it was given replies, or when a frame it files leaves the queue larger.
//
// Input layout: byte 0 the number of frames to queue (mod 8); then chunks, each a length byte
// (mod 65) followed by that many bytes, handed in as one report's data.

#include "DataDefine.h"
#include "FrameBuilder.h"
#include "KTVCommand.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
class NullPoster : public MessagePoster
{
public:
    void Deliver(const LinkPost&) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const bool initialised = []
    {
        InitData();
        return true;
    }();
    (void)initialised;

    NullPoster poster;
    CKTVCommand command;
    command.SetOwner(&poster);
    const int queued = data[0] % 8;
    for (int i = 0; i < queued; ++i)
        command.AddCommand(BuildItemFrame(FRAME_TYPE_OUTPUT, i % kOutputChannels, i));

    std::size_t at = 1;
    while (at < size)
    {
        const std::size_t n = std::min<std::size_t>(data[at] % 65, size - at - 1);
        ++at;
        HidReport report{};
        std::memcpy(report.data() + 1, data + at, n);
        at += n;
        const int before = command.GetCount();
        command.FeedHidReport(report, static_cast<int>(kHidReportBytes));
        if (command.GetCount() > before || command.GetCount() < before - 1)
        {
            std::fprintf(stderr, "reply fuzzer: one report changed the queue by more than one frame\n");
            std::abort();
        }
    }
    return 0;
}
