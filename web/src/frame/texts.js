// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the page's frame, from the page catalog (texts/page/de.po,
// the keys "frame.…"): the screens, the tools in the top bar, the settings
// for the room, the links, the key list and what the page says when its
// engine cannot start.

import { catalogTexts, pageText } from '../catalog.js';

const text = (key, values) => pageText('frame.' + key, values);

export const FRAME = catalogTexts('frame.', [
  'screens', 'screenVersuch', 'screenGleichgewicht', 'screenVergleich', 'tools', 'predictHint',
  'disturbHint', 'settings', 'projector', 'projectorHint', 'speed', 'speedHint', 'speedOther',
  'copyLink', 'copyLinkHint', 'linkCopied', 'linkToCopy', 'resetAll', 'resetAllHint',
  'resetAllQuestion', 'fullScreenHint', 'keys', 'keysHint', 'keysClose', 'keysKey', 'keysWhat',
  'singleStepHint', 'automaticHint', 'abortHint', 'continueHint', 'linkNoteTooLong',
  // When the engine cannot start.
  'failTitle', 'failText', 'failHelp', 'language',
], {
  // A tooltip with the key that does the same.
  withKey: (hint, key) => text('with-key', { hint, key }),
  screenHint: (name) => text('screen-hint', { name }),
  get speedNames() {
    return { langsam: text('speed.langsam'), normal: text('speed.normal'), schnell: text('speed.schnell') };
  },
  // The key list's dialog is named as its button.
  get keysTitle() {
    return text('keys');
  },
  // What each key does, for the key list; `views` names the views' keys.
  keyList: (views) => [
    ['E', text('key-list.e')],
    ['A', text('key-list.a')],
    ['+', text('key-list.plus')],
    ['−', text('key-list.minus')],
    ['Z', text('key-list.z')],
    ['W', text('key-list.w')],
    ['S', text('key-list.s')],
    ['V', text('key-list.v')],
    [views, text('key-list.views')],
    [text('key-list.shift', { keys: views }), text('key-list.shift-views')],
    ['F', text('key-list.f')],
    ['P', text('key-list.p')],
    ['?', text('key-list.question')],
    ['Esc', text('key-list.escape')],
  ],
  // Notes on a link the page could not take whole.
  linkNote: (parameter, given, used) => text('link-note', { parameter, given, used }),
  linkNoteDropped: (parameter, given) => text('link-note-dropped', { parameter, given }),
  linkNoteUnknown: (parameter) => text('link-note-unknown', { parameter }),
  linkNoteRepeated: (parameter) => text('link-note-repeated', { parameter }),
});
