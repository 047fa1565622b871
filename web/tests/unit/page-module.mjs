// SPDX-License-Identifier: GPL-3.0-or-later
// A module of the page (web/src) as the unit tests load it. The page's
// modules are plain .js files with no package.json calling them modules, so
// a node that does not detect module syntax (Debian 12's node 18) reads them
// as CommonJS and fails on `export`: that node is handed the module's text
// instead, which serves a module that imports nothing. A module that is
// broken fails the same way both times, with the second failure's message.
import { readFile } from 'node:fs/promises';

export async function importPageModule(path) {
  const url = new URL('../../src/' + path, import.meta.url);
  try {
    return await import(url);
  } catch {
    const source = await readFile(url, 'utf8');
    return import('data:text/javascript;charset=utf-8,' + encodeURIComponent(source));
  }
}
