#pragma once

#include <functional>
#include <string>

// Where the model's few user messages go. The program installs a sink that shows a message box;
// tests install one that records. Without a sink the text goes to standard error.
using MessageSink = std::function<void(const std::string& text)>;

void SetMessageSink(MessageSink sink);
void ShowModelMessage(const std::string& text);
