/*
 * Holds the chart context menu's items as a fixed table of command ids and Korean labels, in menu
 * order; ChartContextMenu returns a read-only span over it.
 */
#include "ChartViewCommands.h"

namespace {
constexpr ContextMenuItem kContextMenu[] = {
    {ViewCommand::NOTE_VOLUME, "선택한 Note의 음량 설정"},
    {ViewCommand::NOTE_PAN, "선택한 Note의 음 밸런스 설정"},
    {ViewCommand::INSERT_CELL, "여기에 Cell 삽입"},
    {ViewCommand::DELETE_CELL, "현재의 Cell 삭제"},
    {ViewCommand::OVERWRITE_EASY, "현재 난이도의 모든 노트 -> Easy에 덮어 씌우기"},
    {ViewCommand::OVERWRITE_NORMAL, "현재 난이도의 모든 노트 -> Normal에 덮어 씌우기"},
    {ViewCommand::OVERWRITE_HARD, "현재 난이도의 모든 노트 -> Hard에 덮어 씌우기"},
};
}  // namespace

std::span<const ContextMenuItem> ChartContextMenu() { return kContextMenu; }
