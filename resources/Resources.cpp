// SPDX-License-Identifier: GPL-3.0-or-later
// Anchor of the resource library; pictures drawn in code live beside it.
namespace lumtaris::resources {
int anchor = 0;
}
