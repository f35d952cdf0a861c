/*
 * Finds the table entry whose offset matches the post's message and posts that user message to
 * m_View with the post's parameters and connection. A message that is not in kDeviceViewMessages
 * is dropped.
 */
#include "ViewMessagePoster.h"

#include "PostUserMessage.h"
#include "UserMessages.h"

void ViewMessagePoster::Deliver(const LinkPost& post)
{
    for (const UserMessage& m : kDeviceViewMessages)
    {
        if (m.offset == post.message)
        {
            PostUserMessage(m_View, m, static_cast<WParam>(post.wParam), static_cast<LParam>(post.lParam),
                            post.connection);
            return;
        }
    }
}
