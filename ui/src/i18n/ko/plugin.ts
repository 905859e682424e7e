// Korean texts of the plug-in page host.
export const koPlugin: Readonly<Record<string, string>> = {
  'plugin.refusedUrl': '플러그인 주소는 http:// 또는 https:// 로 시작해야 합니다. 이 주소는 표시하지 않습니다.',
  'plugin.unknownTag': '플러그인 제어 요청 거부: 태그 목록에 없는 태그입니다 ({id})',
};
