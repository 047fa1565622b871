// SPDX-License-Identifier: GPL-3.0-or-later
// The page's views, in the order of their toggles and of the grid. Each
// module says what its view is: its key, title and heading, its keyboard
// key, the least room it needs (none for a strip across the top) and how it
// is made. A new view is its module and one line here.

import { inputsView } from './inputs.js';
import { readoutsView } from './readouts.js';
import { sceneView } from './scene.js';
import { diagramView } from './diagram.js';
import { tableView } from './table.js';
import { lessonView } from './lesson.js';
import { flowView } from './flow.js';
import { compareView } from './compare.js';

export const VIEWS = [inputsView, readoutsView, sceneView, diagramView, tableView, lessonView, flowView, compareView];
