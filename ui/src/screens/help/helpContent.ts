// The built-in help: categories in their order, each topic a few blocks of our own text. Blocks
// are data (headings, paragraphs, lists, tables), drawn as elements and searched as text.
export type HelpBlock = { h: string } | { p: string } | { ul: readonly string[] } | { table: { head: readonly string[]; rows: ReadonlyArray<readonly string[]> } };

export interface HelpTopic {
  title: string;
  blocks: readonly HelpBlock[];
}

export interface HelpCategory {
  category: string;
  icon: 'Zap' | 'Monitor' | 'Tag' | 'Database' | 'Bell' | 'MousePointer2' | 'Smartphone';
  topics: readonly HelpTopic[];
}

export const kHelpCategories: readonly HelpCategory[] = [
  {
    category: '시작하기',
    icon: 'Zap',
    topics: [
      {
        title: 'Tavrix 소개',
        blocks: [
          { h: '통합 감시 제어 시스템' },
          { p: 'Tavrix는 건물 설비와 에너지를 한 화면에서 감시하고 제어하는 프로그램입니다. 현장 기기의 값을 주기적으로 읽어 그래픽 화면에 표시하고, 운전원의 제어 명령을 기기에 전달합니다.' },
          { ul: ['그래픽 화면 편집과 실시간 감시', '태그 기반의 데이터 수집과 이력 저장', '알람 감시와 경보 이력', '웹 브라우저와 모바일 앱 접속'] },
        ],
      },
      {
        title: '프로젝트 생성 및 열기',
        blocks: [
          { p: '프로젝트는 화면, 태그, 통신 설정과 데이터베이스를 한 폴더에 담습니다. 파일 메뉴의 새 프로젝트로 만들고, 프로젝트 관리자에서 목록의 프로젝트를 엽니다.' },
          { ul: ['새 프로젝트: 이름을 정하면 빈 화면 한 장으로 시작합니다.', '열기: 목록에서 고르거나 다른 위치의 프로젝트 파일을 선택합니다.', '백업: 프로젝트 폴더를 하나의 파일로 보관합니다.'] },
        ],
      },
      {
        title: '편집 모드와 감시 모드',
        blocks: [
          { p: '편집 모드에서는 화면을 그리고 태그를 연결합니다. 감시 모드에서는 화면이 실시간 값으로 움직이며 권한이 있는 사용자가 설비를 제어할 수 있습니다.' },
          { table: { head: ['모드', '할 수 있는 일'], rows: [['편집', '컴포넌트 배치, 속성 편집, 페이지 관리'], ['감시', '실시간 값 확인, 제어, 알람 확인']] } },
        ],
      },
    ],
  },
  {
    category: '그래픽 편집',
    icon: 'Monitor',
    topics: [
      {
        title: '페이지 관리',
        blocks: [
          { p: '왼쪽 사이드바의 페이지 목록에서 페이지를 추가, 복제, 이름 변경, 삭제합니다. 폴더로 묶어 정리할 수 있고 시작 페이지를 지정하면 감시 모드가 그 페이지로 열립니다.' },
        ],
      },
      {
        title: '컴포넌트 배치',
        blocks: [
          { p: '팔레트에서 심볼을 끌어 캔버스에 놓습니다. 배관, 탱크, 펌프, 계기, 버튼 같은 심볼이 종류별로 정리되어 있습니다.' },
          { ul: ['격자에 맞춰 정렬됩니다.', '여러 개를 선택해 한 번에 옮길 수 있습니다.'] },
        ],
      },
      {
        title: '컴포넌트 편집',
        blocks: [
          { p: '컴포넌트를 선택하면 속성 패널에 크기, 색상, 글꼴, 연결된 태그가 표시됩니다. 값을 바꾸면 캔버스에 바로 반영되고 실행 취소로 되돌릴 수 있습니다.' },
        ],
      },
      {
        title: '이미지 삽입',
        blocks: [
          { p: '도면이나 사진을 배경 이미지로 넣을 수 있습니다. PNG, JPEG, SVG 파일을 선택하면 프로젝트에 저장되어 함께 보관됩니다.' },
        ],
      },
    ],
  },
  {
    category: '태그 관리',
    icon: 'Tag',
    topics: [
      {
        title: '태그 개요',
        blocks: [
          { p: '태그는 현장의 한 점(온도, 운전 상태, 설정값)을 나타냅니다. 종류에 따라 다르게 다룹니다.' },
          { table: { head: ['종류', '뜻'], rows: [['AI / AO', '아날로그 입력 / 출력'], ['BI / BO', '디지털 입력 / 출력'], ['VA / VD', '가상 아날로그 / 가상 디지털']] } },
        ],
      },
      {
        title: '태그 등록 및 편집',
        blocks: [
          { p: '태그 관리자에서 태그를 하나씩 추가하거나 엑셀 파일로 한꺼번에 가져옵니다. 주소, 배율, 단위, 알람 한계를 태그마다 정합니다.' },
        ],
      },
      {
        title: '태그 바인딩',
        blocks: [
          { p: '컴포넌트의 속성에 태그를 연결하면 감시 모드에서 그 값이 표시되고, 제어 가능한 컴포넌트는 태그에 값을 씁니다. 태그 선택 창에서 검색해 고릅니다.' },
        ],
      },
    ],
  },
  {
    category: '통신 설정',
    icon: 'Database',
    topics: [
      {
        title: 'Modbus RTU 설정',
        blocks: [
          { p: '직렬 포트로 연결된 기기와 통신합니다. 포트, 통신 속도, 데이터 비트, 패리티, 정지 비트와 국번을 기기와 같게 맞춥니다.' },
          { table: { head: ['항목', '기본값'], rows: [['통신 속도', '9600bps'], ['데이터 형식', '8-N-1'], ['국번', '1']] } },
        ],
      },
      {
        title: 'Modbus TCP 설정',
        blocks: [
          { p: '이더넷으로 연결된 기기와 통신합니다. 기기의 IP 주소, 포트(기본 502)와 국번을 입력하고 연결 시험으로 응답을 확인합니다.' },
        ],
      },
      {
        title: 'BACnet/IP 설정',
        blocks: [
          { p: 'UDP 47808 포트로 BACnet 기기를 찾고 값을 읽습니다. 검색으로 찾은 기기는 디바이스 인스턴스 번호로 구분되며, 그 객체를 태그로 등록합니다.' },
        ],
      },
      {
        title: 'BACnet MS/TP 설정',
        blocks: [
          { p: 'RS-485 선로의 MS/TP 기기는 라우터를 거쳐 읽습니다. 라우터의 네트워크 번호와 각 기기의 MAC 주소, 디바이스 인스턴스 번호를 확인해 등록합니다.' },
        ],
      },
    ],
  },
  {
    category: '알람 관리',
    icon: 'Bell',
    topics: [
      {
        title: '알람 설정',
        blocks: [
          { p: '태그마다 상한, 하한 또는 상태 알람을 정합니다. 조건이 맞으면 알림이 뜨고 경보음이 울리며, 확인하면 멈춥니다.' },
        ],
      },
      {
        title: '경보이력',
        blocks: [
          { p: '발생한 알람은 시작 시각, 해제 시각, 확인 여부와 함께 저장됩니다. 경보이력 창에서 기간과 태그로 찾아볼 수 있습니다.' },
        ],
      },
    ],
  },
  {
    category: '마우스 및 키보드',
    icon: 'MousePointer2',
    topics: [
      {
        title: '마우스 조작',
        blocks: [
          { ul: ['휠: 화면 확대와 축소', '빈 곳을 끌기: 여러 컴포넌트 선택', '컴포넌트를 끌기: 위치 이동', '오른쪽 클릭: 메뉴 열기'] },
        ],
      },
      {
        title: '키보드 단축키',
        blocks: [
          {
            table: {
              head: ['키', '동작'],
              rows: [
                ['F1', '도움말'],
                ['Ctrl + Z / Ctrl + Y', '실행 취소 / 다시 실행'],
                ['Ctrl + Shift + S', '모두 저장'],
                ['Ctrl + T', '새 페이지 (편집 모드)'],
                ['F11', '전체 화면 (감시 모드)'],
              ],
            },
          },
        ],
      },
    ],
  },
  {
    category: '모바일 및 외부 연동',
    icon: 'Smartphone',
    topics: [
      {
        title: '모바일 서버 개요',
        blocks: [
          { p: '모바일 서버는 5002 포트로 휴대폰 앱에 태그 값을 제공합니다. 공개할 태그와 별칭을 정하고 서버를 시작합니다.' },
        ],
      },
      {
        title: '태그 데이터 요청 API 규격',
        blocks: [
          { p: '앱은 발급된 토큰을 Authorization 헤더에 담아 요청합니다. 응답은 JSON이며 공개된 태그의 별칭과 값을 담습니다.' },
          { table: { head: ['요청', '응답'], rows: [['GET 태그 목록', '별칭, 값, 단위'], ['토큰 없음', '401']] } },
        ],
      },
      {
        title: '웹 서버(PC 브라우저) 접속',
        blocks: [
          { p: '웹 서버를 켜면 같은 네트워크의 PC 브라우저에서 주소와 포트로 접속해 감시 화면을 볼 수 있습니다. 제어 허용을 끄면 브라우저에서는 보기만 가능합니다.' },
        ],
      },
    ],
  },
];

