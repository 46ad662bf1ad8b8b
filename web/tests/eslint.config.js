// The lint of the page's scripts and of their tests (scripts/lint.sh runs it from web/): the recommended
// checks, strict comparisons, and the C++ sources' column limit (.clang-format's ColumnLimit).
import js from '@eslint/js';
import globals from 'globals';

const COLUMN_LIMIT = 110;

export default [
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 'latest', sourceType: 'module' },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'max-len': ['error', { code: COLUMN_LIMIT, tabWidth: 2 }],
      eqeqeq: 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-shadow': 'error',
      'no-implicit-globals': 'error',
      'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'all' }],
    },
  },
  // The page runs in the browser, its service worker in a worker of its own (a classic script).
  { files: ['page/**/*.js'], languageOptions: { globals: globals.browser } },
  {
    files: ['page/service-worker.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  { files: ['page/timer_worker.js'], languageOptions: { sourceType: 'script', globals: globals.worker } },
  // The tests run in Node.js, and hand functions to the page that run there.
  { files: ['tests/**/*.{js,mjs}'], languageOptions: { globals: { ...globals.node, ...globals.browser } } },
  // Installed into the page before its own scripts: a classic script.
  { files: ['tests/serial_stand_in.js'], languageOptions: { sourceType: 'script' } },
];
