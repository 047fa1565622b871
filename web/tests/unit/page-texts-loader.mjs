// SPDX-License-Identifier: GPL-3.0-or-later
// The page's modules import its catalog as 'lumtaris-page-texts', which the
// bundler takes from the build folder. Under node (node --import this file)
// the same name is the module that LUMTARIS_PAGE_TEXTS names, the build's
// generated/texts/page/page-texts.js.
import { register } from 'node:module';
import { pathToFileURL } from 'node:url';

const path = process.env.LUMTARIS_PAGE_TEXTS;
if (!path) throw new Error('LUMTARIS_PAGE_TEXTS names no page catalog (the build\'s generated/texts/page/page-texts.js)');

const hooks = `
let catalog;
export function initialize(url) { catalog = url; }
export function resolve(specifier, context, next) {
  return specifier === 'lumtaris-page-texts' ? { url: catalog, shortCircuit: true } : next(specifier, context);
}`;
register('data:text/javascript,' + encodeURIComponent(hooks), { data: pathToFileURL(path).href });
