<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko">
<context>
    <name>Menu</name>
    <message>
        <source>최근 차트(&amp;R)</source>
        <translation>&amp;Recent charts</translation>
    </message>
    <message>
        <source>(없음)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>파일(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>편집(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>보기(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>도구(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>플레이(&amp;P)</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>도움말(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>새 파일(&amp;N)...</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>열기(&amp;O)...</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>저장(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>다른 이름으로 저장(&amp;A)...</source>
        <translation>Save &amp;as…</translation>
    </message>
    <message>
        <source>TVN 파일 열기</source>
        <translation>Open chart &amp;without samples…</translation>
    </message>
    <message>
        <source>KSL 파일 열기(&amp;K)</source>
        <translation>Open &amp;KSL sound library…</translation>
    </message>
    <message>
        <source>TVM 파일 열기(&amp;M)</source>
        <translation>Open TV&amp;M sound library…</translation>
    </message>
    <message>
        <source>Song &amp;&amp; Small image 저장</source>
        <translation>Export song and small &amp;images…</translation>
    </message>
    <message>
        <source>종료(&amp;X)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>잘라 내기(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>복사 하기(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>붙여 넣기(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>모두 선택(&amp;A)</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>이전 상태로 되돌리기(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>이후 상태로 되살리기(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Note 정보 표시 / 감추기(&amp;N)</source>
        <translation>&amp;Note labels</translation>
    </message>
    <message>
        <source>Long Note 길게 표시 / 감추기(&amp;L)</source>
        <translation>&amp;Long-note bars</translation>
    </message>
    <message>
        <source>Note 인덱스를 표시(&amp;I)(&amp;I)</source>
        <translation>Label: sample &amp;index</translation>
    </message>
    <message>
        <source>File 이름을 표시(&amp;F)</source>
        <translation>Label: &amp;file name</translation>
    </message>
    <message>
        <source>음량을 표시(&amp;V)</source>
        <translation>Label: &amp;volume</translation>
    </message>
    <message>
        <source>좌우 음 밸런스를 표시(&amp;P)</source>
        <translation>Label: &amp;pan</translation>
    </message>
    <message>
        <source>화면 새로 고침(&amp;R)</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>게임 난이도 지적(&amp;C)</source>
        <translation>&amp;Difficulty…</translation>
    </message>
    <message>
        <source>편집 모드(&amp;S)</source>
        <translation>&amp;Select mode</translation>
    </message>
    <message>
        <source>쓰기 모드(&amp;E)</source>
        <translation>Writ&amp;e mode</translation>
    </message>
    <message>
        <source>삭제 모드(&amp;D)</source>
        <translation>&amp;Delete mode</translation>
    </message>
    <message>
        <source>곡의 난이도를 계산하여 파일로 저장 하기</source>
        <translation>Rate a folder's charts and save the level list…</translation>
    </message>
    <message>
        <source>암호화 정보 및 기타 정보 저장 하기</source>
        <translation>Save a folder's charts again…</translation>
    </message>
    <message>
        <source>ABM-&gt;BMP 변환</source>
        <translation>Convert ABM to BMP…</translation>
    </message>
    <message>
        <source>처음 부터(&amp;F)</source>
        <translation>&amp;From the start</translation>
    </message>
    <message>
        <source>현재 위치 부터(&amp;P)</source>
        <translation>From the current &amp;position</translation>
    </message>
    <message>
        <source>정지(&amp;S)</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>BeatDesk 정보(&amp;A)...</source>
        <translation>&amp;About BeatDesk…</translation>
    </message>
    <message>
        <source>선택한 Note의 음량 설정</source>
        <translation>Set the volume of the selected notes…</translation>
    </message>
    <message>
        <source>선택한 Note의 음 밸런스 설정</source>
        <translation>Set the pan of the selected notes…</translation>
    </message>
    <message>
        <source>여기에 Cell 삽입</source>
        <translation>Insert a cell here</translation>
    </message>
    <message>
        <source>현재의 Cell 삭제</source>
        <translation>Delete this cell</translation>
    </message>
    <message>
        <source>현재 난이도의 모든 노트 -&gt; Easy에 덮어 씌우기</source>
        <translation>Copy all notes of this level over Easy</translation>
    </message>
    <message>
        <source>현재 난이도의 모든 노트 -&gt; Normal에 덮어 씌우기</source>
        <translation>Copy all notes of this level over Normal</translation>
    </message>
    <message>
        <source>현재 난이도의 모든 노트 -&gt; Hard에 덮어 씌우기</source>
        <translation>Copy all notes of this level over Hard</translation>
    </message>
    <message>
        <source>플레이/정지 토글(&amp;C)</source>
        <translation>&amp;Toggle play and stop</translation>
    </message>
    <message>
        <source>Compose new document </source>
        <translation>Start a new chart</translation>
    </message>
    <message>
        <source>Open up previous document </source>
        <translation>Open a chart</translation>
    </message>
    <message>
        <source>Save currently opened document </source>
        <translation>Save the chart</translation>
    </message>
    <message>
        <source>Save currently opened document in different file name \Save in different file name</source>
        <translation>Save the chart under another name</translation>
    </message>
    <message>
        <source>Ask for saving document in order to close application program </source>
        <translation>Quit the editor (asks to save first)</translation>
    </message>
    <message>
        <source>Cut selected part ad put inside clip board </source>
        <translation>Cut the selection to the clipboard</translation>
    </message>
    <message>
        <source>Copy selected part and put inside clip board </source>
        <translation>Copy the selection to the clipboard</translation>
    </message>
    <message>
        <source>Paste contents of clip board </source>
        <translation>Paste the clipboard</translation>
    </message>
    <message>
        <source>Cancel last executed act (movement) \Cancel</source>
        <translation>Undo the last edit</translation>
    </message>
    <message>
        <source>Execute again previously canceled act (movement) \Execute Again</source>
        <translation>Redo the edit last undone</translation>
    </message>
    <message>
        <source>Indicate Note number. (When speed slows down, try to turn down this mode.)</source>
        <translation>Show note labels (turn off if drawing gets slow)</translation>
    </message>
    <message>
        <source>Indicate Note number</source>
        <translation>Show note labels</translation>
    </message>
    <message>
        <source>Use when turn on/off Long Note Bar. (Use when looking for Note covered by Long Note. )</source>
        <translation>Show or hide long-note bars (to find notes a long note covers)</translation>
    </message>
    <message>
        <source>Indicate Long Note Bar</source>
        <translation>Long-note bars</translation>
    </message>
    <message>
        <source>Refresh screen.</source>
        <translation>Redraw the chart view</translation>
    </message>
    <message>
        <source>Copy and move Note</source>
        <translation>Select, copy and move notes</translation>
    </message>
    <message>
        <source>Use when spotting Note</source>
        <translation>Place notes</translation>
    </message>
    <message>
        <source>Use when erasing Note</source>
        <translation>Erase notes</translation>
    </message>
    <message>
        <source>Extract out Note difficulties of whole music</source>
        <translation>Rate every chart of a folder and save the level list</translation>
    </message>
    <message>
        <source>SaveLevel</source>
        <translation>Save level list</translation>
    </message>
    <message>
        <source>Pick</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Playing Note</source>
        <translation>Play from the start</translation>
    </message>
    <message>
        <source>Playing Note at current position</source>
        <translation>Play from the current position</translation>
    </message>
    <message>
        <source>Play at current position</source>
        <translation>Play from here</translation>
    </message>
    <message>
        <source>Stopping Note</source>
        <translation>Stop playback</translation>
    </message>
    <message>
        <source>New File</source>
        <translation>New chart</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Quit</translation>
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
</context>
<context>
    <name>Message</name>
    <message>
        <source>Would you like to save file?</source>
        <translation>Save changes to this chart?</translation>
    </message>
    <message>
        <source>It saves a work?</source>
        <translation>Save changes to this chart?</translation>
    </message>
    <message>
        <source> It saves a work?</source>
        <translation>Save changes to this chart?</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Please choose the category.</source>
        <translation>Please choose a genre before saving.</translation>
    </message>
    <message>
        <source>Please input the song to producer.</source>
        <translation>Please enter the artist before saving.</translation>
    </message>
    <message>
        <source>Please input the note to manufacture the person.</source>
        <translation>Please enter the chart's author before saving.</translation>
    </message>
    <message>
        <source>After the hypothesis note please store up.</source>
        <translation>Place notes in the Easy level before saving.</translation>
    </message>
    <message>
        <source>It is failed to save wave files.</source>
        <translation>The WAV samples could not be saved.</translation>
    </message>
    <message>
        <source>It is failed to save ogg files.</source>
        <translation>The compressed samples could not be saved.</translation>
    </message>
    <message>
        <source>Not Kip's Sound Library.</source>
        <translation>This file is not a KSL sound library.</translation>
    </message>
    <message>
        <source>Memory Failed.</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>File Read Failed.</source>
        <translation>The file could not be read.</translation>
    </message>
    <message>
        <source>CreateFromMemory Failed.</source>
        <translation>A sample could not be loaded.</translation>
    </message>
    <message>
        <source>Failed loading wave file</source>
        <translation>The WAV file could not be loaded.</translation>
    </message>
    <message>
        <source>Failed loading Ogg file</source>
        <translation>The compressed sample could not be loaded.</translation>
    </message>
    <message>
        <source>LoadWaveFiles Failed.</source>
        <translation>The WAV samples of the library could not be loaded.</translation>
    </message>
    <message>
        <source>Failed loading image file</source>
        <translation>The picture could not be loaded.</translation>
    </message>
    <message>
        <source>Failed loading BMP image file</source>
        <translation>The BMP picture could not be loaded.</translation>
    </message>
    <message>
        <source>Because this file way material does not exist, therefore deletion way material(.Tsp).
(Please refer to NoPath.Inf file.)</source>
        <translation>Some samples have no file on disk, so the sample path list (.tsp) was removed.
(NoPath.inf lists them.)</translation>
    </message>
    <message>
        <source>Select the fodler that ABM files are included</source>
        <translation>Select the folder that holds the ABM pictures</translation>
    </message>
    <message>
        <source>File is saved.</source>
        <translation>Chart saved.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>게임 난이도 지적</source>
        <translation>Game difficulty</translation>
    </message>
    <message>
        <source>BPM 설정</source>
        <translation>Set BPM</translation>
    </message>
    <message>
        <source>선택된 Cell의 박자 설정</source>
        <translation>Beat of the selected cell</translation>
    </message>
    <message>
        <source>음량 설정</source>
        <translation>Set volume</translation>
    </message>
    <message>
        <source>좌우 음 밸런스 설정</source>
        <translation>Set pan</translation>
    </message>
    <message>
        <source>BeatDesk 정보</source>
        <translation>About BeatDesk</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>기본 정보</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>설정</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>제목 없음</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>기본선</source>
        <translation>Main grid</translation>
    </message>
    <message>
        <source>보조선</source>
        <translation>Sub grid</translation>
    </message>
    <message>
        <source>음량</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>좌우 음 밸런스</source>
        <translation>Pan</translation>
    </message>
    <message>
        <source>장르</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>난이도</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>총 노트 수</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>총 Cell 수</source>
        <translation>Cells</translation>
    </message>
    <message>
        <source>버젼</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>TVN 버젼</source>
        <translation>TVN version</translation>
    </message>
    <message>
        <source>선 간격 설정</source>
        <translation>Line spacing</translation>
    </message>
    <message>
        <source>듣기</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>정지</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>등록</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>총 Note의 수</source>
        <translation>Weighted note count</translation>
    </message>
    <message>
        <source>Note의 조밀도</source>
        <translation>Density</translation>
    </message>
    <message>
        <source>Note의 변화</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>S.D the note</source>
        <translation>Simultaneous notes</translation>
    </message>
    <message>
        <source>점수의 총 합계</source>
        <translation>Score total</translation>
    </message>
    <message>
        <source>F.R the score</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Rock[락]</source>
        <translation>Rock</translation>
    </message>
    <message>
        <source>noname</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>Old Mudic Files</source>
        <translation>Old charts (KMN)</translation>
    </message>
    <message>
        <source>Music Files</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Image Files</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>KipSound Library Files</source>
        <translation>KSL sound libraries</translation>
    </message>
    <message>
        <source>List Files</source>
        <translation>Level lists</translation>
    </message>
    <message>
        <source>Ogg Files</source>
        <translation>OGG files</translation>
    </message>
    <message>
        <source>Mp3 Files</source>
        <translation>MP3 files</translation>
    </message>
    <message>
        <source>Small Image Files</source>
        <translation>Small pictures</translation>
    </message>
    <message>
        <source>TVM Files</source>
        <translation>TVM sound libraries</translation>
    </message>
    <message>
        <source>Tarvo Music Files</source>
        <translation>TVM sound libraries</translation>
    </message>
    <message>
        <source>Wav Files</source>
        <translation>WAV files</translation>
    </message>
    <message>
        <source>Wave Files</source>
        <translation>WAV files</translation>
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
        <translation>Chart author</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>Song ID</translation>
    </message>
    <message>
        <source>Song Image</source>
        <translation>Song image…</translation>
    </message>
    <message>
        <source>Small Image</source>
        <translation>Small image…</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Complete</translation>
    </message>
</context>
</TS>
