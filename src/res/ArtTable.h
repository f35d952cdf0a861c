#pragma once

// The one list of every picture id the program draws. A window that needs a new id adds its rows
// to ArtTable.cpp; sizes are the ones the windows are laid out for.

#include "ArtEntry.h"

#include <span>

std::span<const ArtEntry> ArtTable();
