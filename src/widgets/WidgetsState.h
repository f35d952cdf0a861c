#pragma once

// The skinned controls' program-wide values as a freshly started program holds them: no preset
// dialog or preset manager to post to, no language source (English), the tab frames' plain look.
void ResetWidgetsState();
