// SPDX-License-Identifier: GPL-3.0-or-later
// Tabelle: every step of the run, the calculator's columns, and below them
// that the rows are rounded: a class that checks V1(n) = V1(n−1) − VS1 + VS2
// in a spreadsheet finds it off by one in the last place now and then.

import { TEXTS } from '../texts.js';
import { label } from '../catalog.js';
import { LEAST_VIEW_EM } from '../layout.js';

const COLUMNS = [
  { key: 'step', head: () => TEXTS.tableStep },
  { key: 'v1', head: () => 'V1 (ml)', className: 'v1' },
  { key: 'v2', head: () => 'V2 (ml)', className: 'v2' },
  { key: 'vs1', head: () => 'VS1 (ml)', className: 'v1' },
  { key: 'vs2', head: () => 'VS2 (ml)', className: 'v2' },
];

export class TableView {
  // actions.saveCsvForExcel(): the table as "CSV für Excel".
  constructor(section, actions) {
    this.scroller = document.createElement('div');
    this.scroller.className = 'table-scroll';
    // The box scrolls by keyboard too.
    this.scroller.tabIndex = 0;
    this.scroller.setAttribute('role', 'region');
    label(this.scroller, 'aria-label', () => TEXTS.tableCaption);
    // The run's table lays its rows out one by one (see the style sheet),
    // not as a table, so it keeps its roles in words.
    const table = document.createElement('table');
    table.setAttribute('role', 'table');
    const caption = document.createElement('caption');
    caption.className = 'visually-hidden';
    label(caption, 'text', () => TEXTS.tableCaption);
    const head = document.createElement('thead');
    head.setAttribute('role', 'rowgroup');
    const headRow = document.createElement('tr');
    headRow.setAttribute('role', 'row');
    for (const c of COLUMNS) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.setAttribute('role', 'columnheader');
      label(th, 'text', c.head);
      headRow.appendChild(th);
    }
    head.appendChild(headRow);
    this.body = document.createElement('tbody');
    this.body.setAttribute('role', 'rowgroup');
    table.append(caption, head, this.body);
    this.scroller.appendChild(table);
    const foot = document.createElement('div');
    foot.className = 'table-foot';
    this.note = document.createElement('p');
    this.note.className = 'table-note';
    this.note.id = 'table-rounded';
    table.setAttribute('aria-describedby', this.note.id);
    // The second download stands with the table it saves, leaving the top
    // bar its room.
    const excel = document.createElement('button');
    this.excel = excel;
    excel.type = 'button';
    excel.id = 'save-csv-excel';
    excel.addEventListener('click', () => actions.saveCsvForExcel());
    foot.append(this.note, excel);
    // After the last row, inside the box that scrolls to it: in a small
    // view the rows keep their room.
    this.scroller.appendChild(foot);
    section.appendChild(this.scroller);
    this.current = null;
  }

  row(record) {
    const tr = document.createElement('tr');
    tr.setAttribute('role', 'row');
    // A disturbance's line: the volumes after it, and what it did where the
    // pipettes' amounts stand.
    const columns = record.event ? COLUMNS.slice(0, 3) : COLUMNS;
    if (record.event) tr.className = 'disturbance';
    for (const c of columns) {
      const td = document.createElement(c.key === 'step' ? 'th' : 'td');
      if (c.key === 'step') td.scope = 'row';
      td.setAttribute('role', c.key === 'step' ? 'rowheader' : 'cell');
      if (c.className) td.className = c.className;
      td.textContent = String(record[c.key]);
      tr.appendChild(td);
    }
    if (record.event) {
      const td = document.createElement('td');
      td.colSpan = 2;
      td.setAttribute('role', 'cell');
      td.className = 'event';
      td.textContent = record.event;
      tr.appendChild(td);
    }
    return tr;
  }

  update({ run, rows }, { redraw, since }) {
    const note = TEXTS.tableRounded(run.decimals);
    if (this.note.textContent !== note) {
      this.note.textContent = note;
      this.excel.textContent = TEXTS.saveCsvExcel;
      this.excel.title = TEXTS.saveCsvExcelHint;
    }
    if (redraw) {
      this.body.textContent = '';
      this.current = null;
      this.append(rows);
    } else {
      this.append(rows.slice(since));
    }
  }

  append(rows) {
    if (rows.length === 0) return;
    const fragment = document.createDocumentFragment();
    let last = null;
    for (const r of rows) {
      last = this.row(r);
      fragment.appendChild(last);
    }
    this.body.appendChild(fragment);
    if (this.current) this.current.classList.remove('current');
    this.current = last;
    last.classList.add('current');
    this.scrollToEnd();
  }

  // Once before the next frame, when the page is laid out for it anyway:
  // asked for the height at once, the page would be laid out twice a step.
  scrollToEnd() {
    if (this.scrollPending) return;
    this.scrollPending = true;
    requestAnimationFrame(() => {
      this.scrollPending = false;
      this.scroller.scrollTop = this.scroller.scrollHeight;
    });
  }
}

// The least room of the table (its `keeps`): as wide as its columns are
// at their narrowest, with its scroll bar and the view's border around, so
// that no column is ever cut; the views' room scrolls below it.
function tableRoom(section) {
  const em = parseFloat(getComputedStyle(document.documentElement).fontSize);
  const table = section.querySelector('table');
  const scroll = section.querySelector('.table-scroll');
  const around = section.getBoundingClientRect().width - scroll.clientWidth;
  return { width: parseFloat(getComputedStyle(table).minWidth) + Math.max(0, around), height: LEAST_VIEW_EM.height * em };
}

export const tableView = {
  key: 'table', get title() { return TEXTS.tableView; }, get heading() { return TEXTS.tableHeading; }, shortcut: '5',
  least: LEAST_VIEW_EM,
  keeps: tableRoom,
  create: (section, page) => new TableView(section, page.actions),
};
