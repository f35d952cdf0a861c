#pragma once

// The model's program-wide values as a freshly started program holds them once its start-up has
// run: English, the image defaults, no device ready, no links, no scenes, no paths, no change
// pending. The start-up calls it before it makes the document; a test calls it so that nothing an
// earlier test in the same process left behind reaches it.
void ResetModelState();
