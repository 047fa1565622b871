// SPDX-License-Identifier: GPL-3.0-or-later
// The resource library's one source: a static library needs one. The pictures and
// the help are compiled in by qt_add_resources (CMakeLists.txt).
namespace lumtaris::resources {
int anchor = 0;
}
