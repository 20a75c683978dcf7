<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>Menu</name>
    <message>
        <source>Loop passage</source>
        <translation>구간 반복</translation>
    </message>
    <message>
        <source>Play the selected cells (or the cells in view) over and over, each pass from one cell before</source>
        <translation>선택한 Cell(없으면 화면의 Cell)을 반복해서 재생합니다. 매번 한 Cell 앞에서 시작합니다</translation>
    </message>
    <message>
        <source>Loop at 100 %</source>
        <translation>구간 반복 속도 100 %</translation>
    </message>
    <message>
        <source>Loop at 75 %</source>
        <translation>구간 반복 속도 75 %</translation>
    </message>
    <message>
        <source>Loop at 50 %</source>
        <translation>구간 반복 속도 50 %</translation>
    </message>
    <message>
        <source>Loop passages at the written speed</source>
        <translation>구간을 원래 속도로 반복합니다</translation>
    </message>
    <message>
        <source>Loop passages at three quarters of the written speed</source>
        <translation>구간을 원래 속도의 3/4로 반복합니다</translation>
    </message>
    <message>
        <source>Loop passages at half the written speed</source>
        <translation>구간을 원래 속도의 절반으로 반복합니다</translation>
    </message>
    <message>
        <source>Keep pitch when slower</source>
        <translation>느리게 재생할 때 음높이 유지</translation>
    </message>
    <message>
        <source>Slower loops keep every sample at its pitch</source>
        <translation>느린 구간 반복에서도 샘플의 음높이를 그대로 둡니다</translation>
    </message>
    <message>
        <source>Test play</source>
        <translation>테스트 플레이</translation>
    </message>
    <message>
        <source>Play the level with the keyboard from the cell at the top of the view, judged</source>
        <translation>화면 맨 위의 셀부터 키보드로 레벨을 플레이하고 판정합니다</translation>
    </message>
    <message>
        <source>Test play from the start</source>
        <translation>처음부터 테스트 플레이</translation>
    </message>
    <message>
        <source>Play the level with the keyboard from its start, judged</source>
        <translation>레벨을 처음부터 키보드로 플레이하고 판정합니다</translation>
    </message>
    <message>
        <source>Density strip</source>
        <translation>노트 밀도 표시 / 감추기</translation>
    </message>
    <message>
        <source>Show or hide the notes per cell of the current level beside the chart view</source>
        <translation>현재 난이도의 Cell별 노트 수를 차트 옆에 표시하거나 감춥니다</translation>
    </message>
    <message>
        <source>Check chart</source>
        <translation>차트 검사</translation>
    </message>
    <message>
        <source>Check the chart and its samples and list what was found</source>
        <translation>차트와 샘플을 검사하여 찾은 것을 목록으로 보여 줍니다</translation>
    </message>
    <message>
        <source>Export audio…</source>
        <translation>오디오로 내보내기...</translation>
    </message>
    <message>
        <source>Mix the current level into a WAV file</source>
        <translation>현재 난이도를 WAV 파일로 믹스합니다</translation>
    </message>
    <message>
        <source>Earlier versions…</source>
        <translation>이전 버전 열기...</translation>
    </message>
    <message>
        <source>Open a version of this chart kept by an earlier save</source>
        <translation>이전에 저장할 때 보관된 이 차트의 버전을 엽니다</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>프레임 속도 표시 / 감추기</translation>
    </message>
    <message>
        <source>Show or hide the frames per second over the chart view</source>
        <translation>차트 위에 초당 프레임 수를 표시하거나 감춥니다</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>환경 설정...</translation>
    </message>
    <message>
        <source>Change the editor's settings</source>
        <translation>편집기 설정을 바꿉니다</translation>
    </message>
    <message>
        <source>User manual</source>
        <translation>사용 설명서</translation>
    </message>
    <message>
        <source>Open the user manual</source>
        <translation>사용 설명서를 엽니다</translation>
    </message>
    <message>
        <source>Compose new document </source>
        <translation>Compose new document </translation>
    </message>
    <message>
        <source>Open up previous document </source>
        <translation>Open up previous document </translation>
    </message>
    <message>
        <source>Save currently opened document </source>
        <translation>Save currently opened document </translation>
    </message>
    <message>
        <source>Save currently opened document in different file name \Save in different file name</source>
        <translation>Save currently opened document in different file name \Save in different file name</translation>
    </message>
    <message>
        <source>Ask for saving document in order to close application program </source>
        <translation>Ask for saving document in order to close application program </translation>
    </message>
    <message>
        <source>Cut selected part ad put inside clip board </source>
        <translation>Cut selected part ad put inside clip board </translation>
    </message>
    <message>
        <source>Copy selected part and put inside clip board </source>
        <translation>Copy selected part and put inside clip board </translation>
    </message>
    <message>
        <source>Paste contents of clip board </source>
        <translation>Paste contents of clip board </translation>
    </message>
    <message>
        <source>Cancel last executed act (movement) \Cancel</source>
        <translation>Cancel last executed act (movement) \Cancel</translation>
    </message>
    <message>
        <source>Execute again previously canceled act (movement) \Execute Again</source>
        <translation>Execute again previously canceled act (movement) \Execute Again</translation>
    </message>
    <message>
        <source>Indicate Note number. (When speed slows down, try to turn down this mode.)</source>
        <translation>Indicate Note number. (When speed slows down, try to turn down this mode.)</translation>
    </message>
    <message>
        <source>Indicate Note number</source>
        <translation>Indicate Note number</translation>
    </message>
    <message>
        <source>Use when turn on/off Long Note Bar. (Use when looking for Note covered by Long Note. )</source>
        <translation>Use when turn on/off Long Note Bar. (Use when looking for Note covered by Long Note. )</translation>
    </message>
    <message>
        <source>Indicate Long Note Bar</source>
        <translation>Indicate Long Note Bar</translation>
    </message>
    <message>
        <source>Refresh screen.</source>
        <translation>Refresh screen.</translation>
    </message>
    <message>
        <source>Copy and move Note</source>
        <translation>Copy and move Note</translation>
    </message>
    <message>
        <source>Use when spotting Note</source>
        <translation>Use when spotting Note</translation>
    </message>
    <message>
        <source>Use when erasing Note</source>
        <translation>Use when erasing Note</translation>
    </message>
    <message>
        <source>Extract out Note difficulties of whole music</source>
        <translation>Extract out Note difficulties of whole music</translation>
    </message>
    <message>
        <source>SaveLevel</source>
        <translation>SaveLevel</translation>
    </message>
    <message>
        <source>Pick</source>
        <translation>Pick</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Playing Note</source>
        <translation>Playing Note</translation>
    </message>
    <message>
        <source>Playing Note at current position</source>
        <translation>Playing Note at current position</translation>
    </message>
    <message>
        <source>Play at current position</source>
        <translation>Play at current position</translation>
    </message>
    <message>
        <source>Stopping Note</source>
        <translation>Stopping Note</translation>
    </message>
    <message>
        <source>New File</source>
        <translation>New File</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>가져오기...</translation>
    </message>
    <message>
        <source>BMS…</source>
        <translation>BMS 파일...</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>내보내기</translation>
    </message>
    <message>
        <source>Read one to three BMS, BME, BML or bmson charts as the levels of a new chart</source>
        <translation>BMS, BME, BML, bmson 차트 한 개에서 세 개까지를 새 차트의 난이도로 읽어 옵니다</translation>
    </message>
    <message>
        <source>Write each level as a .bme file with its samples into a folder</source>
        <translation>각 난이도를 샘플과 함께 .bme 파일로 폴더에 씁니다</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Export audio</source>
        <translation>오디오 내보내기</translation>
    </message>
    <message>
        <source>Cannot loop the passage: %1.</source>
        <translation>구간을 반복할 수 없습니다: %1.</translation>
    </message>
    <message>
        <source>Looping cells %1 to %2 at %3 % (from cell %4)</source>
        <translation>Cell %1부터 %2까지 %3 % 속도로 반복 (Cell %4부터 시작)</translation>
    </message>
    <message>
        <source>No notes selected: select notes in edit mode, or point at a note, to set their volume or pan.</source>
        <translation>선택한 Note가 없습니다. 음량이나 음 밸런스를 정하려면 편집 모드에서 Note를 선택하거나 Note 위에 마우스를 두세요.</translation>
    </message>
    <message>
        <source>A note cannot be written inside a long note of the same lane.</source>
        <translation>같은 건반의 Long Note 안에는 노트를 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>The chart %1 no longer exists; it is taken off the recent charts.</source>
        <translation>차트 %1 이(가) 없어 최근 차트 목록에서 뺐습니다.</translation>
    </message>
    <message>
        <source>Please enter a number.</source>
        <translation>숫자를 입력하세요.</translation>
    </message>
    <message>
        <source>A tempo must be more than 0 and less than 1000.</source>
        <translation>BPM은 0보다 크고 1000보다 작아야 합니다.</translation>
    </message>
    <message>
        <source>A tempo of 0 removes the tempo change at this place. Remove it?</source>
        <translation>BPM 0은 이 위치의 BPM 변경을 지웁니다. 지울까요?</translation>
    </message>
    <message>
        <source>Cannot export the audio to %1: %2.</source>
        <translation>오디오를 %1 (으)로 내보낼 수 없습니다: %2.</translation>
    </message>
    <message>
        <source>The user manual is not installed with this copy of BeatDesk.</source>
        <translation>이 BeatDesk에는 사용 설명서가 설치되어 있지 않습니다.</translation>
    </message>
    <message>
        <source>No program to show %1 was found.</source>
        <translation>%1 을(를) 보여 줄 프로그램이 없습니다.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Would you like to save file?</source>
        <translation>Would you like to save file?</translation>
    </message>
    <message>
        <source>It saves a work?</source>
        <translation>It saves a work?</translation>
    </message>
    <message>
        <source> It saves a work?</source>
        <translation> It saves a work?</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Please choose the category.</source>
        <translation>Please choose the category.</translation>
    </message>
    <message>
        <source>Please input the song to producer.</source>
        <translation>Please input the song to producer.</translation>
    </message>
    <message>
        <source>Please input the note to manufacture the person.</source>
        <translation>Please input the note to manufacture the person.</translation>
    </message>
    <message>
        <source>After the hypothesis note please store up.</source>
        <translation>After the hypothesis note please store up.</translation>
    </message>
    <message>
        <source>It is failed to save wave files.</source>
        <translation>It is failed to save wave files.</translation>
    </message>
    <message>
        <source>It is failed to save ogg files.</source>
        <translation>It is failed to save ogg files.</translation>
    </message>
    <message>
        <source>Not Kip's Sound Library.</source>
        <translation>Not Kip's Sound Library.</translation>
    </message>
    <message>
        <source>Memory Failed.</source>
        <translation>Memory Failed.</translation>
    </message>
    <message>
        <source>File Read Failed.</source>
        <translation>File Read Failed.</translation>
    </message>
    <message>
        <source>CreateFromMemory Failed.</source>
        <translation>CreateFromMemory Failed.</translation>
    </message>
    <message>
        <source>Failed loading wave file</source>
        <translation>Failed loading wave file</translation>
    </message>
    <message>
        <source>Failed loading Ogg file</source>
        <translation>Failed loading Ogg file</translation>
    </message>
    <message>
        <source>LoadWaveFiles Failed.</source>
        <translation>LoadWaveFiles Failed.</translation>
    </message>
    <message>
        <source>Failed loading image file</source>
        <translation>Failed loading image file</translation>
    </message>
    <message>
        <source>Failed loading BMP image file</source>
        <translation>Failed loading BMP image file</translation>
    </message>
    <message>
        <source>Because this file way material does not exist, therefore deletion way material(.Tsp).
(Please refer to NoPath.Inf file.)</source>
        <translation>Because this file way material does not exist, therefore deletion way material(.Tsp).
(Please refer to NoPath.Inf file.)</translation>
    </message>
    <message>
        <source>Select the fodler that ABM files are included</source>
        <translation>Select the fodler that ABM files are included</translation>
    </message>
    <message>
        <source>File is saved.</source>
        <translation>File is saved.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Cannot import the charts: %1.</source>
        <translation>차트를 가져올 수 없습니다: %1.</translation>
    </message>
    <message>
        <source>Imported %1 notes from %2: %3 changes are listed in the check list.</source>
        <translation>%2 에서 노트 %1개를 가져왔습니다. 바뀐 점 %3개는 검사 목록에 있습니다.</translation>
    </message>
    <message>
        <source>%1 samples could not be loaded; their notes stay and play nothing:
%2</source>
        <translation>샘플 %1개를 읽지 못했습니다. 그 노트는 남아 있지만 소리가 나지 않습니다:
%2</translation>
    </message>
    <message>
        <source>The silent sample could not be written beside the chart (%1); the sound library keeps it.</source>
        <translation>무음 샘플을 차트 옆에 쓰지 못했습니다(%1). 사운드 라이브러리가 이 샘플을 보관합니다.</translation>
    </message>
    <message>
        <source>Cannot export the chart as BMS: %1.</source>
        <translation>차트를 BMS로 내보낼 수 없습니다: %1.</translation>
    </message>
    <message>
        <source>Wrote %1 files into %2.</source>
        <translation>%2 에 파일 %1개를 썼습니다.</translation>
    </message>
    <message>
        <source>BMS cannot hold:</source>
        <translation>BMS에 담을 수 없는 것:</translation>
    </message>
    <message>
        <source> (%1 notes)</source>
        <translation> (노트 %1개)</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>가져오기</translation>
    </message>
    <message>
        <source>Export BMS</source>
        <translation>BMS 내보내기</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Level</source>
        <translation>난이도</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>범위</translation>
    </message>
    <message>
        <source>Whole level</source>
        <translation>난이도 전체</translation>
    </message>
    <message>
        <source>Selected cells</source>
        <translation>선택한 Cell</translation>
    </message>
    <message>
        <source>Cells in view</source>
        <translation>화면에 보이는 Cell</translation>
    </message>
    <message>
        <source>Normalise to -1 dBFS</source>
        <translation>최대 음량을 -1 dBFS로 맞추기</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>내보내기...</translation>
    </message>
    <message>
        <source>Easy</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Hard</translation>
    </message>
    <message>
        <source>The audio was written to %1 (%2 s).</source>
        <translation>오디오를 %1에 저장했습니다 (%2초).</translation>
    </message>
    <message>
        <source>Normalised to -1 dBFS (gain %1 dB).</source>
        <translation>최대 음량을 -1 dBFS로 맞췄습니다 (%1 dB).</translation>
    </message>
    <message>
        <source>The mix clips in %1 of %2 frames (%3 %), first in cell %4. Lower the volumes, or export it normalised.</source>
        <translation>믹스가 %2 프레임 중 %1 프레임(%3 %)에서 잘립니다. 처음 잘리는 곳은 Cell %4입니다. 음량을 낮추거나 최대 음량 맞추기로 내보내세요.</translation>
    </message>
    <message>
        <source>Check chart: %1, %2, %3</source>
        <translation>차트 검사: %1, %2, %3</translation>
    </message>
    <message>
        <source>%1 error</source>
        <translation>오류 %1</translation>
    </message>
    <message>
        <source>%1 errors</source>
        <translation>오류 %1</translation>
    </message>
    <message>
        <source>%1 warning</source>
        <translation>경고 %1</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>경고 %1</translation>
    </message>
    <message>
        <source>%1 notice</source>
        <translation>알림 %1</translation>
    </message>
    <message>
        <source>%1 notices</source>
        <translation>알림 %1</translation>
    </message>
    <message>
        <source>Export audio</source>
        <translation>오디오 내보내기</translation>
    </message>
    <message>
        <source>Save the level list</source>
        <translation>레벨 목록 저장</translation>
    </message>
    <message>
        <source>Choose the folder of the charts to save again</source>
        <translation>다시 저장할 채보 폴더 선택</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>플레이</translation>
    </message>
    <message>
        <source>Notes per cell (lanes blue, background orange); click to go there</source>
        <translation>Cell별 노트 수 (건반은 파랑, 배경음은 주황). 누르면 그 Cell로 갑니다</translation>
    </message>
    <message>
        <source>cell %1</source>
        <translation>Cell %1</translation>
    </message>
    <message>
        <source>channel %1</source>
        <translation>채널 %1</translation>
    </message>
    <message>
        <source>tick %1</source>
        <translation>틱 %1</translation>
    </message>
    <message>
        <source>slot %1</source>
        <translation>슬롯 %1</translation>
    </message>
    <message>
        <source>Check chart</source>
        <translation>차트 검사</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>내용</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>코드</translation>
    </message>
    <message>
        <source>Check chart: %1, %2, %3 (at most 1,000 of each kind listed)</source>
        <translation>차트 검사: %1, %2, %3 (종류마다 1,000개까지 표시)</translation>
    </message>
    <message>
        <source>Mixing the level…</source>
        <translation>믹스하는 중...</translation>
    </message>
    <message>
        <source>%1 — %2 — notes %3 / %4 / %5</source>
        <translation>%1 — %2 — 노트 %3 / %4 / %5</translation>
    </message>
    <message>
        <source>never saved</source>
        <translation>저장한 적 없음</translation>
    </message>
    <message>
        <source>Recover work</source>
        <translation>작업 복구</translation>
    </message>
    <message>
        <source>BeatDesk did not close cleanly and kept these charts. Restore opens one as a modified chart with its own path; Discard removes a copy; Later keeps them.</source>
        <translation>BeatDesk가 정상적으로 끝나지 않아 이 차트들을 보관했습니다. 복구는 차트를 원래 경로의 수정된 차트로 열고, 버리기는 사본을 지우며, 나중에는 그대로 둡니다.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>복구</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>버리기</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>나중에</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Earlier versions</source>
        <translation>이전 버전</translation>
    </message>
    <message>
        <source>Versions this chart had before its last saves. The one opened is a modified chart: nothing is overwritten until you save it.</source>
        <translation>최근 저장 전의 이 차트 버전들입니다. 연 버전은 수정된 차트이며, 저장하기 전에는 아무것도 덮어쓰지 않습니다.</translation>
    </message>
    <message>
        <source>User manual</source>
        <translation>사용 설명서</translation>
    </message>
    <message>
        <source>Note chart editor for the Tarvo rhythm game.</source>
        <translation>Tarvo 리듬 게임의 노트 차트 편집기입니다.</translation>
    </message>
    <message>
        <source>Released under the %1 licence.</source>
        <translation>%1 라이선스로 배포됩니다.</translation>
    </message>
    <message>
        <source>WAV files</source>
        <translation>WAV 파일</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>환경 설정</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 초</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>끔</translation>
    </message>
    <message>
        <source>None</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>시스템 기본값</translation>
    </message>
    <message>
        <source>%1 frames</source>
        <translation>%1 프레임</translation>
    </message>
    <message>
        <source> px</source>
        <translation> 픽셀</translation>
    </message>
    <message>
        <source>Show frames per second over the chart view</source>
        <translation>차트 위에 초당 프레임 수 표시</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>시스템 언어</translation>
    </message>
    <message>
        <source>Autosave every</source>
        <translation>자동 저장 간격</translation>
    </message>
    <message>
        <source>Earlier versions kept per chart</source>
        <translation>차트마다 보관할 이전 버전 수</translation>
    </message>
    <message>
        <source>Sound output device</source>
        <translation>소리 출력 장치</translation>
    </message>
    <message>
        <source>Sound buffer</source>
        <translation>소리 버퍼</translation>
    </message>
    <message>
        <source>Note label size</source>
        <translation>Note 글자 크기</translation>
    </message>
    <message>
        <source>Recent charts in the File menu</source>
        <translation>파일 메뉴의 최근 차트 수</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>The language applies the next time the editor starts; the other settings apply at once.</source>
        <translation>언어는 편집기를 다음에 시작할 때 바뀌고, 다른 설정은 바로 적용됩니다.</translation>
    </message>
    <message>
        <source>S.D the note</source>
        <translation>S.D the note</translation>
    </message>
    <message>
        <source>F.R the score</source>
        <translation>F.R the score</translation>
    </message>
    <message>
        <source>noname</source>
        <translation>noname</translation>
    </message>
    <message>
        <source>Old Mudic Files</source>
        <translation>Old Mudic Files</translation>
    </message>
    <message>
        <source>Music Files</source>
        <translation>Music Files</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>Image Files</source>
        <translation>Image Files</translation>
    </message>
    <message>
        <source>KipSound Library Files</source>
        <translation>KipSound Library Files</translation>
    </message>
    <message>
        <source>List Files</source>
        <translation>List Files</translation>
    </message>
    <message>
        <source>Ogg Files</source>
        <translation>Ogg Files</translation>
    </message>
    <message>
        <source>Mp3 Files</source>
        <translation>Mp3 Files</translation>
    </message>
    <message>
        <source>Small Image Files</source>
        <translation>Small Image Files</translation>
    </message>
    <message>
        <source>TVM Files</source>
        <translation>TVM Files</translation>
    </message>
    <message>
        <source>Tarvo Music Files</source>
        <translation>Tarvo Music Files</translation>
    </message>
    <message>
        <source>Wav Files</source>
        <translation>Wav Files</translation>
    </message>
    <message>
        <source>Wave Files</source>
        <translation>Wave Files</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Song Image</source>
        <translation>Song Image</translation>
    </message>
    <message>
        <source>Small Image</source>
        <translation>Small Image</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Ballad</source>
        <translation>Ballad</translation>
    </message>
    <message>
        <source>Dance</source>
        <translation>Dance</translation>
    </message>
    <message>
        <source>Techno</source>
        <translation>Techno</translation>
    </message>
    <message>
        <source>Hip-hop</source>
        <translation>Hip-hop</translation>
    </message>
    <message>
        <source>Soul/R&amp;B</source>
        <translation>Soul/R&amp;B</translation>
    </message>
    <message>
        <source>Jazz</source>
        <translation>Jazz</translation>
    </message>
    <message>
        <source>Funk</source>
        <translation>Funk</translation>
    </message>
    <message>
        <source>Classical</source>
        <translation>Classical</translation>
    </message>
    <message>
        <source>Traditional</source>
        <translation>Traditional</translation>
    </message>
    <message>
        <source>Etc.</source>
        <translation>Etc.</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>가져오기</translation>
    </message>
    <message>
        <source>Open keysound charts</source>
        <translation>키음 차트 (BMS, bmson)</translation>
    </message>
    <message>
        <source>BMS Files</source>
        <translation>BMS 파일</translation>
    </message>
    <message>
        <source>bmson Files</source>
        <translation>bmson 파일</translation>
    </message>
</context>
<context>
    <name>Finding</name>
    <message>
        <source>silent-note</source>
        <translation>샘플이 없는 슬롯을 쓰는 노트</translation>
    </message>
    <message>
        <source>unused-sample</source>
        <translation>어느 노트도 쓰지 않는 샘플</translation>
    </message>
    <message>
        <source>duplicate-sample</source>
        <translation>내용이 같은 샘플</translation>
    </message>
    <message>
        <source>long-note-without-end</source>
        <translation>끝이 없는 Long Note</translation>
    </message>
    <message>
        <source>long-note-without-start</source>
        <translation>시작이 없는 Long Note</translation>
    </message>
    <message>
        <source>beyond-shortened-cell</source>
        <translation>짧아진 Cell 밖의 노트 (다음 새로 고침이나 저장 때 지워짐)</translation>
    </message>
    <message>
        <source>after-last-cell</source>
        <translation>마지막 Cell 뒤의 노트 (저장되지 않음)</translation>
    </message>
    <message>
        <source>bad-tempo</source>
        <translation>잘못된 BPM</translation>
    </message>
    <message>
        <source>bad-fraction</source>
        <translation>잘못된 박자</translation>
    </message>
    <message>
        <source>fast-jack</source>
        <translation>같은 건반에서 60 ms보다 가까운 두 노트</translation>
    </message>
    <message>
        <source>empty-field</source>
        <translation>저장 전 검사가 거절하는 빈 항목</translation>
    </message>
    <message>
        <source>empty-level</source>
        <translation>노트가 없는 난이도</translation>
    </message>
    <message>
        <source>stale-level-number</source>
        <translation>다시 계산하면 바뀌는 난이도 숫자</translation>
    </message>
    <message>
        <source>library-missing</source>
        <translation>사운드 라이브러리가 없거나 읽을 수 없음</translation>
    </message>
    <message>
        <source>sample-source-missing</source>
        <translation>샘플 경로 목록의 파일이 없음</translation>
    </message>
    <message>
        <source>off-grid</source>
        <translation>격자 밖의 위치를 가장 가까운 틱으로 옮김</translation>
    </message>
    <message>
        <source>scratch-to-background</source>
        <translation>스크래치 노트를 배경 채널로 옮김</translation>
    </message>
    <message>
        <source>second-player-to-background</source>
        <translation>2P 노트를 배경 채널로 옮김</translation>
    </message>
    <message>
        <source>invisible-dropped</source>
        <translation>보이지 않는 노트를 뺌</translation>
    </message>
    <message>
        <source>mine-dropped</source>
        <translation>지뢰 노트를 뺌</translation>
    </message>
    <message>
        <source>picture-dropped</source>
        <translation>그림 채널을 뺌</translation>
    </message>
    <message>
        <source>stop-as-tempo</source>
        <translation>정지를 한 틱 길이의 템포 변화로 바꿈</translation>
    </message>
    <message>
        <source>measure-length-as-tempo</source>
        <translation>마디 길이를 템포로 맞춤</translation>
    </message>
    <message>
        <source>note-in-long-note</source>
        <translation>Long Note 안의 노트</translation>
    </message>
    <message>
        <source>long-note-end-sound</source>
        <translation>Long Note 끝의 소리가 시작의 소리와 다름</translation>
    </message>
    <message>
        <source>lane-collision</source>
        <translation>같은 자리의 두 노트 중 하나를 배경 채널로 옮김</translation>
    </message>
    <message>
        <source>background-overflow</source>
        <translation>배경 채널이 모자라 다음 틱으로 옮김</translation>
    </message>
    <message>
        <source>sample-missing</source>
        <translation>샘플 파일이 없어 무음 샘플로 바꿈</translation>
    </message>
    <message>
        <source>sample-other-extension</source>
        <translation>다른 확장자의 샘플 파일을 씀</translation>
    </message>
    <message>
        <source>sample-undefined</source>
        <translation>#WAV가 없는 인덱스를 무음 샘플로 바꿈</translation>
    </message>
    <message>
        <source>text-not-representable</source>
        <translation>코드 페이지에 없는 글자를 ?로 바꿈</translation>
    </message>
    <message>
        <source>random-chosen</source>
        <translation>#RANDOM의 한 갈래를 고름</translation>
    </message>
    <message>
        <source>default-tempo</source>
        <translation>#BPM이 없어 130으로 함</translation>
    </message>
    <message>
        <source>channel-dropped</source>
        <translation>읽지 않는 채널을 뺌</translation>
    </message>
    <message>
        <source>bar-lines-moved</source>
        <translation>마디선이 옮겨짐</translation>
    </message>
    <message>
        <source>empty-name</source>
        <translation>빈 이름을 "Unknown"으로 채움</translation>
    </message>
    <message>
        <source>tempo-clamped</source>
        <translation>템포를 999로 줄임</translation>
    </message>
    <message>
        <source>volume-dropped</source>
        <translation>BMS에 담을 수 없는 음량</translation>
    </message>
    <message>
        <source>pan-dropped</source>
        <translation>BMS에 담을 수 없는 좌우 밸런스</translation>
    </message>
    <message>
        <source>mix-clips</source>
        <translation>레벨의 믹스가 최대 음량을 넘어 잘림</translation>
    </message>
    <message>
        <source>play-missed</source>
        <translation>play-missed</translation>
    </message>
    <message>
        <source>play-bad</source>
        <translation>play-bad</translation>
    </message>
</context>
<context>
    <name>TestPlayWindow</name>
    <message>
        <source>Test play</source>
        <translation>테스트 플레이</translation>
    </message>
    <message>
        <source>This level cannot be played: %1.</source>
        <translation>이 레벨은 플레이할 수 없습니다: %1.</translation>
    </message>
</context>
<context>
    <name>TestPlayResult</name>
    <message>
        <source>Perfect</source>
        <translation>퍼펙트</translation>
    </message>
    <message>
        <source>Great</source>
        <translation>그레이트</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>굿</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>배드</translation>
    </message>
    <message>
        <source>Miss</source>
        <translation>미스</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>정확도</translation>
    </message>
    <message>
        <source>Longest combo</source>
        <translation>최대 콤보</translation>
    </message>
    <message>
        <source>Offsets of the hits</source>
        <translation>판정 오차 분포</translation>
    </message>
    <message>
        <source>Press Esc or Enter to go back to the chart.</source>
        <translation>Esc 또는 Enter를 누르면 채보로 돌아갑니다.</translation>
    </message>
    <message>
        <source>The level is played to its end.</source>
        <translation>레벨을 끝까지 플레이했습니다.</translation>
    </message>
    <message>
        <source>Test play stopped in cell %1.</source>
        <translation>테스트 플레이가 %1번 셀에서 중단되었습니다.</translation>
    </message>
</context>
<context>
    <name>TestPlayHistogram</name>
    <message>
        <source>early</source>
        <translation>빠름</translation>
    </message>
    <message>
        <source>late</source>
        <translation>늦음</translation>
    </message>
</context>
<context>
    <name>TestPlayPreferences</name>
    <message>
        <source>Test play</source>
        <translation>테스트 플레이</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>키</translation>
    </message>
    <message>
        <source>Plays itself</source>
        <translation>자동 플레이</translation>
    </message>
    <message>
        <source>Lane %1</source>
        <translation>%1번 라인</translation>
    </message>
    <message>
        <source>Note speed (F3 and F4 while playing)</source>
        <translation>노트 속도 (플레이 중 F3, F4)</translation>
    </message>
    <message>
        <source>Audio offset</source>
        <translation>오디오 오프셋</translation>
    </message>
    <message>
        <source>Input offset</source>
        <translation>입력 오프셋</translation>
    </message>
    <message>
        <source>Judgement windows in ms (perfect, great, good, bad)</source>
        <translation>판정 범위 ms (퍼펙트, 그레이트, 굿, 배드)</translation>
    </message>
    <message>
        <source>Calibrate…</source>
        <translation>보정…</translation>
    </message>
    <message>
        <source>The judgement windows must be four increasing numbers of milliseconds between 1 and 1000, such as 25,60,100,150.</source>
        <translation>판정 범위는 1에서 1000 사이의 밀리초 값 네 개를 작은 것부터 적어야 합니다. 예: 25,60,100,150</translation>
    </message>
</context>
<context>
    <name>TestPlay</name>
    <message>
        <source>Lane %1 has no key: give it one key.</source>
        <translation>%1번 라인에 키가 없습니다. 키를 하나 지정하십시오.</translation>
    </message>
    <message>
        <source>%1 is kept for test play itself (Esc ends, F3 and F4 change the note speed): choose another key for lane %2.</source>
        <translation>%1 키는 테스트 플레이 전용입니다 (Esc 종료, F3·F4 노트 속도). %2번 라인에는 다른 키를 지정하십시오.</translation>
    </message>
    <message>
        <source>Lanes %1 and %2 have the same key, %3: give each lane its own key.</source>
        <translation>%1번과 %2번 라인이 같은 키(%3)를 씁니다. 라인마다 다른 키를 지정하십시오.</translation>
    </message>
    <message>
        <source>play: missed 1 note in cell %1</source>
        <translation>플레이: %1번 셀에서 노트 1개 미스</translation>
    </message>
    <message>
        <source>play: missed %1 notes in cell %2</source>
        <translation>플레이: %2번 셀에서 노트 %1개 미스</translation>
    </message>
    <message>
        <source>play: hit 1 note BAD in cell %1</source>
        <translation>플레이: %1번 셀에서 노트 1개 배드</translation>
    </message>
    <message>
        <source>play: hit %1 notes BAD in cell %2</source>
        <translation>플레이: %2번 셀에서 노트 %1개 배드</translation>
    </message>
</context>
<context>
    <name>TestPlayCalibration</name>
    <message>
        <source>Calibrate test play</source>
        <translation>테스트 플레이 보정</translation>
    </message>
    <message>
        <source>Press Start, then tap any key with the clicks you hear: four quiet clicks count in, then tap with the next %1. The mean of your offsets is proposed for the audio or the input offset.</source>
        <translation>시작을 누른 뒤 들리는 클릭에 맞춰 아무 키나 누르십시오. 작은 클릭 네 번으로 박자를 세고, 이어지는 %1번에 맞춰 누르십시오. 오차의 평균을 오디오 오프셋이나 입력 오프셋으로 제안합니다.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>Use for the audio offset</source>
        <translation>오디오 오프셋에 적용</translation>
    </message>
    <message>
        <source>Use for the input offset</source>
        <translation>입력 오프셋에 적용</translation>
    </message>
    <message>
        <source>Get ready</source>
        <translation>준비하십시오</translation>
    </message>
    <message>
        <source>Count-in %1</source>
        <translation>준비 %1</translation>
    </message>
    <message>
        <source>Beat %1 of %2</source>
        <translation>%2박 중 %1박</translation>
    </message>
    <message>
        <source>Again</source>
        <translation>다시</translation>
    </message>
    <message>
        <source>Only %1 taps were on the beat: at least %2 are needed. Try again.</source>
        <translation>박자에 맞은 입력이 %1번뿐입니다. 최소 %2번이 필요합니다. 다시 해 보십시오.</translation>
    </message>
    <message>
        <source>Mean offset %1 ms over %2 taps (spread %3 ms). Audio offset %4 ms or input offset %5 ms takes it away.</source>
        <translation>입력 %2번의 평균 오차 %1 ms (편차 %3 ms). 오디오 오프셋 %4 ms 또는 입력 오프셋 %5 ms로 맞출 수 있습니다.</translation>
    </message>
</context>
</TS>
