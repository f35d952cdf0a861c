#include "ViewMessagePoster.h"

#include "PostUserMessage.h"
#include "UserMessages.h"

void ViewMessagePoster::Post(int message, std::intptr_t wParam, std::intptr_t lParam)
{
    // The device layer posts numbers; the view's messages of those numbers are in the table.
    for (const UserMessage& m : kUserMessages)
    {
        if (m.offset == message && m.receiver == "main view")
        {
            PostUserMessage(m_View, m, static_cast<WParam>(wParam), static_cast<LParam>(lParam));
            return;
        }
    }
}
