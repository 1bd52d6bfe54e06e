#pragma once
// The program's look of a browse panel: fonts, colours, header and search line.
class TqvBrow;

// With the key column.
void BrowserVx4(TqvBrow *brow);
void BrowserVx4ohneKey(TqvBrow *brow);
