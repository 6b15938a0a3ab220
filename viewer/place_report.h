// Where the reader is in the document: the percent through it, and the
// report of the = key on the status row.
#pragma once

// Through the end of the page's bottom line, against the text's length
// (known before every line is counted); 100 on the last page.
int PercentThrough(int top);
// Title, size, line count, the lines shown and the percent; the status row
// holds it until the next key.
void ShowPlaceReport();
// A key came: the status row shows the status again.
void EndPlaceReport();
// The status row as it stands, after more lines were counted.
void RefreshStatusRow();
