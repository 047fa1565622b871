// SPDX-License-Identifier: GPL-3.0-or-later
// ESLint over web/: the page's modules in the browser, the tests and tools
// under node. Run from the build folder's npm packages (make test), where
// ESLint's own rule set and the lists of globals are installed beside it;
// this file, in the source tree, finds them through ESLint's location.
import { createRequire } from 'node:module';

const beside = createRequire(process.argv[1]);
const js = beside('@eslint/js');
const globals = beside('globals');

export default [
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      eqeqeq: 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-unused-vars': ['error', { args: 'after-used', argsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['src/**/*.js'],
    languageOptions: {
      sourceType: 'module',
      globals: globals.browser,
    },
  },
  {
    files: ['tests/**/*.mjs', 'eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
];
