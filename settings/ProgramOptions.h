// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ProgramOptions is defined with the table of the settings file's keys, one
// row of which names each of its fields and gives its default.
#include "settings/SettingsTable.h"
