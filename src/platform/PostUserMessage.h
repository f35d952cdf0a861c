#pragma once

// Posting and sending user messages.
//
// PostUserMessage may be called from any thread: the event is queued and delivered on the
// receiver's thread. The receiver is held as a QPointer, so a window that has gone receives
// nothing and the call reports false; an event still queued when its receiver is destroyed is
// discarded by Qt. The QPointer only guards a receiver destroyed before the call: a thread that
// posts while the receiver's own thread may be destroying it must be stopped first (the main view
// stops the transfer thread before it goes).
//
// SendUserMessage delivers at once on the caller's thread, which must be the receiver's.
//
// tag travels with the posted message (UserMessageEvent::Tag).

#include "UserMessage.h"

#include <QObject>
#include <QPointer>

#include <cstdint>

bool PostUserMessage(const QPointer<QObject>& receiver, const UserMessage& message, WParam wParam,
                     LParam lParam, std::uint64_t tag = 0);
bool SendUserMessage(const QPointer<QObject>& receiver, const UserMessage& message, WParam wParam,
                     LParam lParam);
