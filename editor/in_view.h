// What of the 25-row screen the editor can count on the terminal showing.
#pragma once

// Rows 1 to RowsInView() show one under the other: all of them on a
// terminal as tall as the screen, else those above the status row that a
// shorter terminal keeps on its own last row.
int RowsInView();
// The row that prompts, entry fields and key legends take: row 24 on a
// full screen, else the last row in view, so nothing typed goes unseen.
int PromptRow();
