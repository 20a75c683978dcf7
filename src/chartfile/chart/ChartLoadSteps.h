#pragma once
// The steps both chart readers share before and after they read.

class CBeatDeskDoc;
struct ChartFileContext;

// Settings page back to Easy and 1X, every display handle released, the chart emptied and the
// history with it.
void BeginChartLoad(CBeatDeskDoc& doc, ChartFileContext& ctx);
// The information page writes its song number and BPM back; the pages and the view redraw.
void FinishChartLoad(CBeatDeskDoc& doc, ChartFileContext& ctx);
