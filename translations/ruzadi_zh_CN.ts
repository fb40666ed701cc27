<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_TW">
  <context>
    <name>Ruzadi</name>
    <message id="ruzadi-101">
      <source>已經在執行中</source>
      <translation>已经在运行中</translation>
    </message>
    <message id="ruzadi-102">
      <source>檔案名稱</source>
      <translation>文件名</translation>
    </message>
    <message id="ruzadi-103">
      <source>目錄路徑</source>
      <translation>目录路径</translation>
    </message>
    <message id="ruzadi-104">
      <source>大小</source>
      <translation>大小</translation>
    </message>
    <message id="ruzadi-105">
      <source>修改日期</source>
      <translation>修改日期</translation>
    </message>
    <message id="ruzadi-106">
      <source>搜尋到之檔案清單</source>
      <translation>搜索到的文件列表</translation>
    </message>
    <message id="ruzadi-108">
      <source>不核取為刪除不先移到垃圾桶直接永久刪除</source>
      <translation>不勾选时不先移到回收站，直接永久删除</translation>
    </message>
    <message id="ruzadi-109">
      <source>刪除時先移到垃圾桶</source>
      <translation>删除时先移到回收站</translation>
    </message>
    <message id="ruzadi-110">
      <source>核取為刪除時先移到垃圾桶，後悔時可以復原至原位</source>
      <translation>勾选时删除的文件先移到回收站，后悔时可以还原到原位置</translation>
    </message>
    <message id="ruzadi-111">
      <source>搜尋指定磁碟機</source>
      <translation>搜索指定磁盘</translation>
    </message>
    <message id="ruzadi-112">
      <source>搜尋指定資料夾</source>
      <translation>搜索指定文件夹</translation>
    </message>
    <message id="ruzadi-113">
      <source>刪除檔案</source>
      <translation>删除文件</translation>
    </message>
    <message id="ruzadi-114">
      <source>停止搜尋或刪除</source>
      <translation>停止搜索或删除</translation>
    </message>
    <message id="ruzadi-115">
      <source>切換顯示</source>
      <translation>切换显示</translation>
    </message>
    <message id="ruzadi-116">
      <source>設定顏色</source>
      <translation>设置颜色</translation>
    </message>
    <message id="ruzadi-117">
      <source>使用說明</source>
      <translation>使用说明</translation>
    </message>
    <message id="ruzadi-118">
      <source>關於 Ruzadi</source>
      <translation>关于 Ruzadi</translation>
    </message>
    <message id="ruzadi-119">
      <source>選擇磁碟機</source>
      <translation>选择磁盘</translation>
    </message>
    <message id="ruzadi-120">
      <source>選擇檔案類型</source>
      <translation>选择文件类型</translation>
    </message>
    <message id="ruzadi-121">
      <source>自訂檔案類型</source>
      <translation>自定义文件类型</translation>
    </message>
    <message id="ruzadi-122">
      <source>請輸入有效之檔案類型</source>
      <translation>请输入有效的文件类型</translation>
    </message>
    <message id="ruzadi-123">
      <source>加入</source>
      <translation>添加</translation>
    </message>
    <message id="ruzadi-124">
      <source>加入自訂檔案類型到清單中</source>
      <translation>将自定义文件类型添加到列表中</translation>
    </message>
    <message id="ruzadi-125">
      <source>刪除</source>
      <translation>删除</translation>
    </message>
    <message id="ruzadi-126">
      <source>從清單中移除自訂檔案類型</source>
      <translation>从列表中移除自定义文件类型</translation>
    </message>
    <message id="ruzadi-127">
      <source>刪除資料夾內所有檔案</source>
      <translation>删除文件夹内所有文件</translation>
    </message>
    <message id="ruzadi-128">
      <source>搜尋 IE Cache</source>
      <translation>浏览器缓存</translation>
    </message>
    <message id="ruzadi-129">
      <source>內所有檔案列出</source>
      <translation>内的所有文件都列出</translation>
    </message>
    <message id="ruzadi-130">
      <source>加入資料夾</source>
      <translation>添加文件夹</translation>
    </message>
    <message id="ruzadi-131">
      <source>加入資料夾到清單中</source>
      <translation>将文件夹添加到列表中</translation>
    </message>
    <message id="ruzadi-132">
      <source>刪除資料夾</source>
      <translation>删除文件夹</translation>
    </message>
    <message id="ruzadi-133">
      <source>從清單中移除資料夾</source>
      <translation>从列表中移除文件夹</translation>
    </message>
    <message id="ruzadi-134">
      <source>不刪除之檔案名稱</source>
      <translation>不删除的文件名</translation>
    </message>
    <message id="ruzadi-135">
      <source>只在系統Temp內刪除</source>
      <translation>只在系统 Temp 内删除</translation>
    </message>
    <message id="ruzadi-136">
      <source>所有目錄內都不刪除</source>
      <translation>所有目录内都不删除</translation>
    </message>
    <message id="ruzadi-137">
      <source>搜尋本地硬碟時只刪除C:\Windows\Temp系統目錄內之同名檔案，其他目錄內的不刪除</source>
      <translation>搜索本地硬盘时只删除系统 Temp 文件夹内的同名文件，其他目录内的不删除</translation>
    </message>
    <message id="ruzadi-138">
      <source>搜尋本地硬碟時所有目錄包括C:\Windows\Temp系統目錄內之同名檔案都不刪除</source>
      <translation>搜索本地硬盘时所有目录（包括系统 Temp 文件夹）内的同名文件都不删除</translation>
    </message>
    <message id="ruzadi-139">
      <source>請輸入檔名(不含路徑)，如~$MyFile.Doc</source>
      <translation>请输入文件名(不含路径)，如~$MyFile.Doc</translation>
    </message>
    <message id="ruzadi-140">
      <source>自訂不刪除之檔案名稱的清單</source>
      <translation>自定义不删除的文件名列表</translation>
    </message>
    <message id="ruzadi-141">
      <source>加入不刪除之檔案名稱到清單中</source>
      <translation>将不删除的文件名添加到列表中</translation>
    </message>
    <message id="ruzadi-142">
      <source>從清單中移除不刪除之檔案名稱</source>
      <translation>从列表中移除不删除的文件名</translation>
    </message>
    <message id="ruzadi-143">
      <source>列出清單不直接刪除</source>
      <translation>列出文件，不直接删除</translation>
    </message>
    <message id="ruzadi-144">
      <source>搜尋完畢列出檔案清單但不刪除檔案</source>
      <translation>搜索完毕后列出文件列表，但不删除文件</translation>
    </message>
    <message id="ruzadi-145">
      <source>不列出清單直接刪除</source>
      <translation>不列出文件，直接删除</translation>
    </message>
    <message id="ruzadi-146">
      <source>搜尋到條件符合之檔案就將檔案移到垃圾桶或直接刪除</source>
      <translation>搜索到符合条件的文件就将它移到回收站或直接删除</translation>
    </message>
    <message id="ruzadi-147">
      <source>清除</source>
      <translation>清空</translation>
    </message>
    <message id="ruzadi-148">
      <source>將垃圾桶內之所有檔案永遠刪除</source>
      <translation>永久删除回收站内的所有文件</translation>
    </message>
    <message id="ruzadi-149">
      <source>開啟垃圾桶資料夾檢視其內容</source>
      <translation>打开回收站文件夹查看其内容</translation>
    </message>
    <message id="ruzadi-150">
      <source>詳細格式</source>
      <translation>详细信息</translation>
    </message>
    <message id="ruzadi-151">
      <source>清單格式</source>
      <translation>列表</translation>
    </message>
    <message id="ruzadi-152">
      <source>按檔名排序</source>
      <translation>按文件名排序</translation>
    </message>
    <message id="ruzadi-153">
      <source>按路徑排序</source>
      <translation>按路径排序</translation>
    </message>
    <message id="ruzadi-154">
      <source>按大小排序</source>
      <translation>按大小排序</translation>
    </message>
    <message id="ruzadi-155">
      <source>按日期排序</source>
      <translation>按日期排序</translation>
    </message>
    <message id="ruzadi-156">
      <source>A-Z排序</source>
      <translation>A-Z排序</translation>
    </message>
    <message id="ruzadi-157">
      <source>Z-A排序</source>
      <translation>Z-A排序</translation>
    </message>
    <message id="ruzadi-158">
      <source>開啟此檔案</source>
      <translation>打开此文件</translation>
    </message>
    <message id="ruzadi-159">
      <source>檔案之屬性</source>
      <translation>文件属性</translation>
    </message>
    <message id="ruzadi-160">
      <source>移除選項</source>
      <translation>移除选项</translation>
    </message>
    <message id="ruzadi-161">
      <source>從清單移除</source>
      <translation>从列表中移除</translation>
    </message>
    <message id="ruzadi-162">
      <source>開啟資料夾</source>
      <translation>打开文件夹</translation>
    </message>
    <message id="ruzadi-163">
      <source>開啟磁碟機</source>
      <translation>打开磁盘</translation>
    </message>
    <message id="ruzadi-181">
      <source>不核取為刪除不先移到垃圾桶直接永久刪除</source>
      <translation>不勾选时不先移到回收站，直接永久删除</translation>
    </message>
    <message id="ruzadi-183">
      <source>核取為刪除時先移到垃圾桶，後悔時可以復原至原位</source>
      <translation>勾选时删除的文件先移到回收站，后悔时可以还原到原位置</translation>
    </message>
    <message id="ruzadi-184">
      <source>Internet網址</source>
      <translation>网址</translation>
    </message>
    <message id="ruzadi-185">
      <source>IE Cache 搜尋結果：</source>
      <translation>浏览器缓存搜索结果：</translation>
    </message>
    <message id="ruzadi-186">
      <source>個檔案 </source>
      <translation>个文件 </translation>
    </message>
    <message id="ruzadi-187">
      <source>總共大小: </source>
      <translation>总大小: </translation>
    </message>
    <message id="ruzadi-188">
      <source>IE Cache 搜尋完畢</source>
      <translation>浏览器缓存搜索完毕</translation>
    </message>
    <message id="ruzadi-189">
      <source>請指定資料夾</source>
      <translation>请指定文件夹</translation>
    </message>
    <message id="ruzadi-190">
      <source>不可使用 ""*.*"" (所有檔案類型)</source>
      <translation>不能使用 "*.*" (所有文件类型)</translation>
    </message>
    <message id="ruzadi-191">
      <source>檔案清單中已經有這種類型之檔案</source>
      <translation>文件列表中已经有这种类型的文件</translation>
    </message>
    <message id="ruzadi-192">
      <source>清單中已經有</source>
      <translation>列表中已经有</translation>
    </message>
    <message id="ruzadi-193">
      <source>永遠刪除垃圾桶內之檔案？</source>
      <translation>永久删除回收站内的文件？</translation>
    </message>
    <message id="ruzadi-194">
      <source>垃圾桶所有檔案都已經成功移除</source>
      <translation>回收站内的所有文件都已成功移除</translation>
    </message>
    <message id="ruzadi-195">
      <source> 個檔案無法移除移除</source>
      <translation> 个文件无法移除</translation>
    </message>
    <message id="ruzadi-196">
      <source>垃圾桶是空的</source>
      <translation>回收站是空的</translation>
    </message>
    <message id="ruzadi-197">
      <source>作業系統不知該用那種程式開啟該檔案</source>
      <translation>系统不知道该用哪个程序打开这个文件</translation>
    </message>
    <message id="ruzadi-198">
      <source>IE Cache 檔案清單</source>
      <translation>浏览器缓存文件列表</translation>
    </message>
    <message id="ruzadi-199">
      <source>檔案清單</source>
      <translation>文件列表</translation>
    </message>
    <message id="ruzadi-200">
      <source>檔案清單最大化</source>
      <translation>文件列表最大化</translation>
    </message>
    <message id="ruzadi-201">
      <source>一般顯示</source>
      <translation>一般显示</translation>
    </message>
    <message id="ruzadi-202">
      <source>搜尋結果：</source>
      <translation>搜索结果：</translation>
    </message>
    <message id="ruzadi-203">
      <source>請在清單內無任何內容時設定背景色。</source>
      <translation>请在列表为空时设置背景色。</translation>
    </message>
    <message id="ruzadi-204">
      <source>是否現在清除清單內容(不刪除檔案)？</source>
      <translation>现在清空列表内容吗（不删除文件）？</translation>
    </message>
    <message id="ruzadi-205">
      <source>磁碟機 </source>
      <translation>磁盘 </translation>
    </message>
    <message id="ruzadi-206">
      <source> 軟式(抽取式)磁碟機</source>
      <translation> 可移动磁盘</translation>
    </message>
    <message id="ruzadi-207">
      <source> 總空間</source>
      <translation> 总空间</translation>
    </message>
    <message id="ruzadi-208">
      <source> 已使用空間</source>
      <translation> 已用空间</translation>
    </message>
    <message id="ruzadi-209">
      <source> 可用空間</source>
      <translation> 可用空间</translation>
    </message>
    <message id="ruzadi-210">
      <source>應用程式執行時所產生暫時檔案</source>
      <translation>应用程序运行时产生的临时文件</translation>
    </message>
    <message id="ruzadi-211">
      <source>Microsoft應用程式安裝時所產生之檔案</source>
      <translation>Microsoft 应用程序安装时产生的文件</translation>
    </message>
    <message id="ruzadi-212">
      <source>被修改過且已經存檔的備份檔案</source>
      <translation>修改并保存过的文件留下的备份文件</translation>
    </message>
    <message id="ruzadi-213">
      <source>Windows為加速讀取說明檔所建立之檔案</source>
      <translation>Windows 为加快读取帮助文件而创建的文件</translation>
    </message>
    <message id="ruzadi-214">
      <source>紀錄Windows搜尋檔案或是資料夾視窗之檔案</source>
      <translation>记录 Windows 搜索文件或文件夹窗口的文件</translation>
    </message>
    <message id="ruzadi-215">
      <source>MS DOS檢查病毒所用之檔案</source>
      <translation>MS-DOS 检查病毒时使用的文件</translation>
    </message>
    <message id="ruzadi-216">
      <source>發現遺失Cluster所產生之檔案</source>
      <translation>发现丢失的簇（Cluster）时产生的文件</translation>
    </message>
    <message id="ruzadi-217">
      <source>Outlook加速讀取新聞組群所產生之暫時檔"</source>
      <translation>Outlook 为加快读取新闻组而产生的临时文件</translation>
    </message>
    <message id="ruzadi-218">
      <source>Windows 95/98 啟動、偵測到新週邊設備或有錯誤時所產生之檔案</source>
      <translation>Windows 95/98 启动、检测到新外部设备或出错时产生的文件</translation>
    </message>
    <message id="ruzadi-219">
      <source>自行加入之檔案類型</source>
      <translation>自行添加的文件类型</translation>
    </message>
    <message id="ruzadi-220">
      <source>存放各應用程式執行時所產生之暫時檔的資料夾</source>
      <translation>存放各应用程序运行时产生的临时文件的文件夹</translation>
    </message>
    <message id="ruzadi-221">
      <source>存放最近開啟過之檔案捷徑的資料夾</source>
      <translation>存放最近打开过的文件的快捷方式的文件夹</translation>
    </message>
    <message id="ruzadi-222">
      <source>存放拜訪過的網站在您的電腦中留下之Cookie檔案的資料夾</source>
      <translation>存放访问过的网站在您的计算机中留下的 Cookie 文件的文件夹</translation>
    </message>
    <message id="ruzadi-223">
      <source>列出清單不自動刪除</source>
      <translation>列出文件，不自动删除</translation>
    </message>
    <message id="ruzadi-224">
      <source>搜尋完畢列出檔案清單但不刪除檔案</source>
      <translation>搜索完毕后列出文件列表，但不删除文件</translation>
    </message>
    <message id="ruzadi-225">
      <source>不列出清單直接刪除</source>
      <translation>不列出文件，直接删除</translation>
    </message>
    <message id="ruzadi-226">
      <source>不先列出檔案清單，直接將檔案移到垃圾桶或直接刪除</source>
      <translation>不先列出文件列表，直接将文件移到回收站或直接删除</translation>
    </message>
    <message id="ruzadi-227">
      <source>沒有本地磁碟機無法搜尋和清除檔案</source>
      <translation>没有本地磁盘，无法搜索和清除文件</translation>
    </message>
    <message id="ruzadi-228">
      <source>您必須至少選擇一個本地磁碟機才能搜尋和清除檔案</source>
      <translation>您必须至少选择一个本地磁盘才能搜索和清除文件</translation>
    </message>
    <message id="ruzadi-229">
      <source>您必須至少指定一個檔案類型才能執行搜尋和清除</source>
      <translation>您必须至少指定一个文件类型才能搜索和清除文件</translation>
    </message>
    <message id="ruzadi-230">
      <source>請先關閉其他程式以免移除到該程式之暫時檔案</source>
      <translation>请先关闭其他程序，以免移除该程序的临时文件</translation>
    </message>
    <message id="ruzadi-231">
      <source>執行搜尋檔案作業？</source>
      <translation>执行搜索文件操作？</translation>
    </message>
    <message id="ruzadi-232">
      <source>搜尋磁碟機</source>
      <translation>搜索磁盘</translation>
    </message>
    <message id="ruzadi-233">
      <source>搜尋磁碟機結果： </source>
      <translation>搜索磁盘结果： </translation>
    </message>
    <message id="ruzadi-234">
      <source>磁碟機搜尋檔案完畢</source>
      <translation>磁盘文件搜索完毕</translation>
    </message>
    <message id="ruzadi-235">
      <source>磁碟機刪除檔案</source>
      <translation>删除磁盘中的文件</translation>
    </message>
    <message id="ruzadi-236">
      <source>磁碟機刪除檔案完畢</source>
      <translation>磁盘中的文件删除完毕</translation>
    </message>
    <message id="ruzadi-237">
      <source>您必須至少指定一個資料夾才能搜尋和清除檔案</source>
      <translation>您必须至少指定一个文件夹才能搜索和清除文件</translation>
    </message>
    <message id="ruzadi-238">
      <source>指定資料夾</source>
      <translation>指定文件夹</translation>
    </message>
    <message id="ruzadi-239">
      <source>搜尋指定資料夾</source>
      <translation>搜索指定文件夹</translation>
    </message>
    <message id="ruzadi-240">
      <source>搜尋指定資料夾結果： </source>
      <translation>搜索指定文件夹结果： </translation>
    </message>
    <message id="ruzadi-241">
      <source>指定資料夾搜尋檔案完畢</source>
      <translation>指定文件夹的文件搜索完毕</translation>
    </message>
    <message id="ruzadi-242">
      <source>指定資料夾刪除檔案</source>
      <translation>删除指定文件夹中的文件</translation>
    </message>
    <message id="ruzadi-243">
      <source>指定資料夾刪除檔案完畢</source>
      <translation>指定文件夹中的文件删除完毕</translation>
    </message>
    <message id="ruzadi-244">
      <source>Cache檔案刪除後無法復原！是否包括 Coolie 檔案？</source>
      <translation>缓存文件删除后无法恢复！是否包括 Cookie 文件？</translation>
    </message>
    <message id="ruzadi-245">
      <source>IE Cache 刪除中： 剩餘 </source>
      <translation>浏览器缓存删除中： 剩余 </translation>
    </message>
    <message id="ruzadi-246">
      <source>刪除動作已經取消</source>
      <translation>删除操作已取消</translation>
    </message>
    <message id="ruzadi-247">
      <source>IE Cache中所有檔案都已經成功移除</source>
      <translation>浏览器缓存中的所有文件都已成功移除</translation>
    </message>
    <message id="ruzadi-248">
      <source>IE Cache 刪除結果：</source>
      <translation>浏览器缓存删除结果：</translation>
    </message>
    <message id="ruzadi-249">
      <source> 個檔案沒有被刪除 </source>
      <translation> 个文件没有被删除 </translation>
    </message>
    <message id="ruzadi-250">
      <source>IE Cache 有</source>
      <translation>浏览器缓存中有</translation>
    </message>
    <message id="ruzadi-251">
      <source>確定移到垃圾桶？</source>
      <translation>确定移到回收站？</translation>
    </message>
    <message id="ruzadi-252">
      <source>(無序號)</source>
      <translation>(无卷标)</translation>
    </message>
    <message id="ruzadi-253">
      <source>只能刪除自行加入之資料夾</source>
      <translation>只能删除自行添加的文件夹</translation>
    </message>
    <message id="ruzadi-254">
      <source>只有自行加入之檔案類型才可移除</source>
      <translation>只有自行添加的文件类型才能移除</translation>
    </message>
    <message id="ruzadi-255">
      <source>垃圾桶內共有 </source>
      <translation>回收站内共有 </translation>
    </message>
    <message id="ruzadi-256">
      <source>空垃圾桶</source>
      <translation>回收站为空</translation>
    </message>
    <message id="ruzadi-257">
      <source>只適用於本地硬碟</source>
      <translation>只适用于本地硬盘</translation>
    </message>
    <message id="ruzadi-258">
      <source>請選擇根目錄以外之資料夾</source>
      <translation>请选择根目录以外的文件夹</translation>
    </message>
    <message id="ruzadi-259">
      <source>清單中已經有該資料夾</source>
      <translation>列表中已经有该文件夹</translation>
    </message>
    <message id="ruzadi-260">
      <source>請直接使用垃圾桶圖示旁的[清除]按鈕</source>
      <translation>请直接使用回收站图标旁的[清空]按钮</translation>
    </message>
    <message id="ruzadi-262">
      <source>請直接按[搜尋 IE Cache]按鈕</source>
      <translation>请直接按[浏览器缓存]按钮</translation>
    </message>
    <message id="ruzadi-263">
      <source>不能選擇系統資料夾</source>
      <translation>不能选择系统文件夹</translation>
    </message>
    <message id="ruzadi-264">
      <source>不能選擇這個系統之特殊資料夾</source>
      <translation>不能选择这个系统特殊文件夹</translation>
    </message>
    <message id="ruzadi-265">
      <source>請由IE之[工具]\[Internet選項]\[一般]\[清除紀錄]刪除</source>
      <translation>请在浏览器自己的设置中清除历史记录</translation>
    </message>
    <message id="ruzadi-266">
      <source>建議按[否]不選取</source>
      <translation>建议按[否]不选择</translation>
    </message>
    <message id="ruzadi-267">
      <source>此資料夾為唯讀屬性，</source>
      <translation>此文件夹为只读属性，</translation>
    </message>
    <message id="ruzadi-268">
      <source>此資料夾為隱藏屬性，</source>
      <translation>此文件夹为隐藏属性，</translation>
    </message>
    <message id="ruzadi-269">
      <source>此資料夾為唯讀和隱藏屬性，</source>
      <translation>此文件夹为只读和隐藏属性，</translation>
    </message>
    <message id="ruzadi-270">
      <source>此資料夾為系統屬性，</source>
      <translation>此文件夹为系统属性，</translation>
    </message>
    <message id="ruzadi-271">
      <source>此資料夾為唯讀和系統屬性，</source>
      <translation>此文件夹为只读和系统属性，</translation>
    </message>
    <message id="ruzadi-272">
      <source>此資料夾為隱藏和系統屬性，</source>
      <translation>此文件夹为隐藏和系统属性，</translation>
    </message>
    <message id="ruzadi-273">
      <source>此資料夾為唯讀隱藏和系統屬性，</source>
      <translation>此文件夹为只读、隐藏和系统属性，</translation>
    </message>
    <message id="ruzadi-274">
      <source>刪除中： 剩餘 </source>
      <translation>删除中： 剩余 </translation>
    </message>
    <message id="ruzadi-275">
      <source>刪除結果：</source>
      <translation>删除结果：</translation>
    </message>
    <message id="ruzadi-276">
      <source> 個檔案無法刪除 </source>
      <translation> 个文件无法删除 </translation>
    </message>
    <message id="ruzadi-277">
      <source>該檔案可能正在使用中</source>
      <translation>该文件可能正在使用中</translation>
    </message>
    <message id="ruzadi-278">
      <source>清單中所有檔案都已經成功移除</source>
      <translation>列表中所有文件都已成功移除</translation>
    </message>
    <message id="ruzadi-282">
      <source>結束</source>
      <translation>退出</translation>
    </message>
    <message id="ruzadi-283">
      <source>檢視</source>
      <translation>查看</translation>
    </message>
    <message id="ruzadi-284">
      <source>指定資料夾內有子資料夾，是否刪除？</source>
      <translation>指定文件夹内有子文件夹，是否删除？</translation>
    </message>
    <message id="ruzadi-285">
      <source>是否選取？</source>
      <translation>是否选择？</translation>
    </message>
    <message id="ruzadi-300">
      <source>顏色色盤</source>
      <translation>调色板</translation>
    </message>
    <message id="ruzadi-301">
      <source>請用拖曳方式將自訂顏色拖至清單或標題放下即可設定顏色</source>
      <translation>将自定义颜色拖放到列表或标题上即可设置颜色</translation>
    </message>
    <message id="ruzadi-302">
      <source>預設值顏色</source>
      <translation>默认颜色</translation>
    </message>
    <message id="ruzadi-303">
      <source>請用拖曳方式將預設值顏色拖至清單或標題放下即可恢復預設顏色</source>
      <translation>将默认颜色拖放到列表或标题上即可恢复默认颜色</translation>
    </message>
    <message id="ruzadi-304">
      <source>背景色</source>
      <translation>背景色</translation>
    </message>
    <message id="ruzadi-305">
      <source>請用拖曳方式將顏色拖至清單放下即可改變清單之背景色</source>
      <translation>将颜色拖放到列表上即可改变列表的背景色</translation>
    </message>
    <message id="ruzadi-306">
      <source>前景色</source>
      <translation>前景色</translation>
    </message>
    <message id="ruzadi-307">
      <source>請用拖曳方式將顏色拖至清單或標題放下即可改變之字體顏色(前景色)</source>
      <translation>将颜色拖放到列表或标题上即可改变其文字颜色（前景色）</translation>
    </message>
    <message id="ruzadi-308">
      <source>離開</source>
      <translation>关闭</translation>
    </message>
    <message id="ruzadi-309">
      <source>關閉</source>
      <translation>关闭</translation>
    </message>
    <message id="ruzadi-310">
      <source>文字方塊之背景色</source>
      <translation>文本框的背景色</translation>
    </message>
    <message id="ruzadi-311">
      <source>視窗按鈕之背景色</source>
      <translation>窗口按钮的背景色</translation>
    </message>
    <message id="ruzadi-312">
      <source>文字之顏色</source>
      <translation>文字的颜色</translation>
    </message>
    <message id="ruzadi-313">
      <source>拖曳至目的地放下即可改變顏色</source>
      <translation>拖放到目标上即可改变颜色</translation>
    </message>
    <message id="ruzadi-314">
      <source>紅色(R)</source>
      <translation>红色(R)</translation>
    </message>
    <message id="ruzadi-315">
      <source>綠色(G)</source>
      <translation>绿色(G)</translation>
    </message>
    <message id="ruzadi-316">
      <source>藍色(B)</source>
      <translation>蓝色(B)</translation>
    </message>
    <message id="ruzadi-354">
      <source>關於 Ruzadi</source>
      <translation>关于 Ruzadi</translation>
    </message>
    <message id="ruzadi-361">
      <source>確定</source>
      <translation>确定</translation>
    </message>
    <message id="ruzadi-380">
      <source>搜尋 </source>
      <translation>搜索 </translation>
    </message>
    <message id="ruzadi-383">
      <source>確定永久刪除？</source>
      <translation>确定永久删除？</translation>
    </message>
    <message id="ruzadi-384">
      <source>執行邊搜尋和邊刪除作業？</source>
      <translation>执行边搜索边删除操作？</translation>
    </message>
    <message id="ruzadi-385">
      <source>Cache檔案刪除後無法復原！確定執行邊搜尋和邊刪除作業？</source>
      <translation>缓存文件删除后无法恢复！确定执行边搜索边删除操作？</translation>
    </message>
    <message id="ruzadi-901">
      <source>存取錯誤，請檢查儲存裝置是否備妥</source>
      <translation>访问错误，请检查存储设备是否就绪</translation>
    </message>
    <message id="ruzadi-902">
      <source>找不到檔案</source>
      <translation>找不到文件</translation>
    </message>
    <message id="ruzadi-903">
      <source>不正確的檔案模式，無法以此種方式開啟檔案</source>
      <translation>文件模式不正确，无法以这种方式打开文件</translation>
    </message>
    <message id="ruzadi-904">
      <source>檔案已經開啟</source>
      <translation>文件已经打开</translation>
    </message>
    <message id="ruzadi-905">
      <source>週邊設備 I/O或本機內部硬碟錯誤</source>
      <translation>外部设备 I/O 或本机内部硬盘错误</translation>
    </message>
    <message id="ruzadi-906">
      <source>檔案已存在</source>
      <translation>文件已存在</translation>
    </message>
    <message id="ruzadi-907">
      <source>磁碟儲存空間已滿</source>
      <translation>磁盘存储空间已满</translation>
    </message>
    <message id="ruzadi-908">
      <source>指定的檔案不具有'標準檔案結尾符號'，或無法讀取超出檔案結尾的內容</source>
      <translation>指定的文件没有'文件结束符'，或无法读取超出文件末尾的内容</translation>
    </message>
    <message id="ruzadi-909">
      <source>週邊設備無法使用</source>
      <translation>外部设备无法使用</translation>
    </message>
    <message id="ruzadi-910">
      <source>沒有使用權限或有防寫保護無法寫入檔案</source>
      <translation>没有权限或有写保护，无法写入文件</translation>
    </message>
    <message id="ruzadi-911">
      <source>磁碟尚未就緒</source>
      <translation>磁盘尚未就绪</translation>
    </message>
    <message id="ruzadi-912">
      <source>路徑/檔案存取錯誤</source>
      <translation>路径/文件访问错误</translation>
    </message>
    <message id="ruzadi-913">
      <source>指定的路徑不存在</source>
      <translation>指定的路径不存在</translation>
    </message>
    <message id="ruzadi-914">
      <source>無法刪除檔案</source>
      <translation>无法删除文件</translation>
    </message>
    <message id="ruzadi-915">
      <source>無法辨識之存取錯誤</source>
      <translation>无法识别的访问错误</translation>
    </message>
    <message id="ruzadi-916">
      <source>檔案或存取裝置錯誤</source>
      <translation>文件或存储设备错误</translation>
    </message>
    <message id="ruzadi-917">
      <source>下列資料夾已完整複製到垃圾桶，但原處的內容只刪除了一部分，其餘仍留在原處：</source>
      <translation>下列文件夹已完整复制到回收站，但原位置的内容只删除了一部分，其余仍留在原位置：</translation>
    </message>
    <message id="ruzadi-918">
      <source>  垃圾桶中的副本：</source>
      <translation>  回收站中的副本：</translation>
    </message>
    <message id="ruzadi-919">
      <source>用法：ruzadi [選項]

搜尋並刪除本機磁碟上的垃圾檔案。不加選項時開啟主視窗；加上 --list 或 --clean
時不開視窗，依照 KVConfig.ini 中勾選的項目執行（命令列從不寫入設定檔）。

選項：
  --list           列出勾選的磁碟機中符合勾選檔案類型的檔案
  --clean          刪除 --list 會列出的檔案（須加 --yes）
  --folders        改為勾選的資料夾中的檔案
  --browser-cache  改為瀏覽器的快取與 Cookie
  --recycle-bin    改為垃圾桶中的項目（原本的路徑、刪除時間、大小）；--clean --yes 清空每個垃圾桶
  --json           每列輸出一個 JSON 物件（路徑中不是 UTF-8 的位元組以 \udcXX 表示）
  -0, --null       每列以 NUL 位元組結尾，不換行（如 find -print0），給程式讀取
  --config 檔案    讀取另一個 KVConfig.ini
  --trash          刪除到垃圾桶；--no-trash 永久刪除（預設依設定檔）
  --yes            確認刪除（--browser-cache 時連同 Cookie）；沒有這個選項時只列出、不刪除
  --subfolders     --folders 時一併刪除資料夾中的子資料夾
  -h, --help       顯示這段說明後結束
  --version        顯示版本後結束

每列輸出：大小（位元組）、修改時間（ISO 8601）、列出原因、路徑，以 Tab 分隔；總計寫到標準錯誤。
--recycle-bin 的每列：時間一欄是刪除的時間，路徑是項目原本的位置（JSON 另有 trashed：它在垃圾桶中的位置）。
每個檔案只有一列；符合多種檔案類型時，列出原因以「；」連接，總計也只算一次。
一般的每列一行是給人看的：檔名中可以有換行，會把一列拆成兩行。給程式讀取請用 -0 或 --json。
結束狀態：0 全部完成；1 有檔案無法刪除或被中斷；2 用法錯誤；3 因為沒有 --yes 而沒有刪除。
Qt 的視窗選項（例如 -platform、-style）照常可用。
</source>
      <translation>用法：ruzadi [选项]

搜索并删除本机磁盘上的垃圾文件。不加选项时打开主窗口；加上 --list 或 --clean
时不打开窗口，按照 KVConfig.ini 中勾选的项目执行（命令行从不写入配置文件）。

选项：
  --list           列出勾选的磁盘中符合勾选文件类型的文件
  --clean          删除 --list 会列出的文件（须加 --yes）
  --folders        改为勾选的文件夹中的文件
  --browser-cache  改为浏览器的缓存与 Cookie
  --recycle-bin    改为回收站中的项目（原来的路径、删除时间、大小）；--clean --yes 清空每个回收站
  --json           每行输出一个 JSON 对象（路径中不是 UTF-8 的字节以 \udcXX 表示）
  -0, --null       每行以 NUL 字节结尾，不换行（如 find -print0），供程序读取
  --config 文件    读取另一个 KVConfig.ini
  --trash          删除到回收站；--no-trash 永久删除（默认按配置文件）
  --yes            确认删除（--browser-cache 时连同 Cookie）；没有这个选项时只列出、不删除
  --subfolders     --folders 时一并删除文件夹中的子文件夹
  -h, --help       显示这段说明后退出
  --version        显示版本后退出

每行输出：大小（字节）、修改时间（ISO 8601）、列出原因、路径，以 Tab 分隔；总计写到标准错误。
--recycle-bin 的每行：时间一栏是删除的时间，路径是项目原来的位置（JSON 另有 trashed：它在回收站中的位置）。
每个文件只有一行；符合多种文件类型时，列出原因以“；”连接，总计也只算一次。
普通的每行一条是给人看的：文件名中可以有换行，会把一条拆成两行。供程序读取请用 -0 或 --json。
退出状态：0 全部完成；1 有文件无法删除或被中断；2 用法错误；3 因为没有 --yes 而没有删除。
Qt 的窗口选项（例如 -platform、-style）照常可用。
</translation>
    </message>
    <message id="ruzadi-920">
      <source>無法辨識的選項「%1」</source>
      <translation>无法识别的选项“%1”</translation>
    </message>
    <message id="ruzadi-921">
      <source>多餘的參數「%1」</source>
      <translation>多余的参数“%1”</translation>
    </message>
    <message id="ruzadi-922">
      <source>選項「%1」需要一個值</source>
      <translation>选项“%1”需要一个值</translation>
    </message>
    <message id="ruzadi-923">
      <source>請執行「ruzadi --help」查看用法。</source>
      <translation>请运行“ruzadi --help”查看用法。</translation>
    </message>
    <message id="ruzadi-924">
      <source>有些瀏覽器的資料無法讀取（瀏覽器可能正在執行），其中的項目可能沒有被刪除</source>
      <translation>有些浏览器的数据无法读取（浏览器可能正在运行），其中的项目可能没有被删除</translation>
    </message>
    <message id="ruzadi-925">
      <source>選項「%1」和「%2」不能同時使用</source>
      <translation>选项“%1”和“%2”不能同时使用</translation>
    </message>
    <message id="ruzadi-926">
      <source>選項「%1」只能和 --list 或 --clean 一起使用</source>
      <translation>选项“%1”只能和 --list 或 --clean 一起使用</translation>
    </message>
    <message id="ruzadi-927">
      <source>沒有刪除任何檔案：請加上 --yes 確認刪除</source>
      <translation>没有删除任何文件：请加上 --yes 确认删除</translation>
    </message>
    <message id="ruzadi-928">
      <source>列出 %1 個檔案，共 %2 位元組</source>
      <translation>列出 %1 个文件，共 %2 字节</translation>
    </message>
    <message id="ruzadi-929">
      <source>已刪除 %1 個檔案，%2 個檔案無法刪除</source>
      <translation>已删除 %1 个文件，%2 个文件无法删除</translation>
    </message>
    <message id="ruzadi-930">
      <source>作業已經中斷</source>
      <translation>操作已经中断</translation>
    </message>
    <message id="ruzadi-931">
      <source>無法載入視窗模組：</source>
      <translation>无法加载窗口模块：</translation>
    </message>
    <message id="ruzadi-940">
      <source>文字編輯器存檔時留下的上一版備份檔（檔名結尾加上 ~）</source>
      <translation>文本编辑器保存时留下的上一版备份文件（文件名末尾加上 ~）</translation>
    </message>
    <message id="ruzadi-941">
      <source>Vim 編輯檔案時建立的交換檔；仍在編輯中的交換檔正被使用，不會被刪除</source>
      <translation>Vim 编辑文件时创建的交换文件；仍在编辑中的交换文件正被使用，不会被删除</translation>
    </message>
    <message id="ruzadi-942">
      <source>Vim 的第二個交換檔（同一檔案已有 .swp 交換檔時建立）</source>
      <translation>Vim 的第二个交换文件（同一文件已有 .swp 交换文件时创建）</translation>
    </message>
    <message id="ruzadi-943">
      <source>Kate 編輯器編輯檔案時建立的交換檔；仍在編輯中的不會被刪除</source>
      <translation>Kate 编辑器编辑文件时创建的交换文件；仍在编辑中的不会被删除</translation>
    </message>
    <message id="ruzadi-944">
      <source>合併或修補（patch、git）時保留的原始檔案</source>
      <translation>合并或打补丁（patch、git）时保留的原始文件</translation>
    </message>
    <message id="ruzadi-945">
      <source>修補（patch）無法套用時留下的被拒絕片段</source>
      <translation>补丁（patch）无法应用时留下的被拒绝片段</translation>
    </message>
    <message id="ruzadi-946">
      <source>未下載完成的檔案（Firefox 等下載程式）；仍在下載中的不會被刪除</source>
      <translation>未下载完成的文件（Firefox 等下载程序）；仍在下载中的不会被删除</translation>
    </message>
    <message id="ruzadi-947">
      <source>Chrome 與 Chromium 未下載完成的檔案；仍在下載中的不會被刪除</source>
      <translation>Chrome 与 Chromium 未下载完成的文件；仍在下载中的不会被删除</translation>
    </message>
    <message id="ruzadi-948">
      <source>Windows 在資料夾中建立的縮圖快取檔</source>
      <translation>Windows 在文件夹中创建的缩略图缓存文件</translation>
    </message>
    <message id="ruzadi-949">
      <source>macOS 在資料夾中留下的資料夾顯示設定檔</source>
      <translation>macOS 在文件夹中留下的文件夹显示设置文件</translation>
    </message>
    <message id="ruzadi-950">
      <source>列出原因：符合內建檔案類型 %1</source>
      <translation>列出原因：符合内置文件类型 %1</translation>
    </message>
    <message id="ruzadi-951">
      <source>列出原因：符合自行加入之檔案類型 %1</source>
      <translation>列出原因：符合自行添加的文件类型 %1</translation>
    </message>
    <message id="ruzadi-952">
      <source>列出原因：清除資料夾 %1 內所有檔案</source>
      <translation>列出原因：清除文件夹 %1 内的所有文件</translation>
    </message>
    <message id="ruzadi-953">
      <source>列出原因：%1 瀏覽器的快取（設定檔 %2）</source>
      <translation>列出原因：%1 浏览器的缓存（配置文件 %2）</translation>
    </message>
    <message id="ruzadi-954">
      <source>列出原因：%1 瀏覽器的 Cookie（設定檔 %2）</source>
      <translation>列出原因：%1 浏览器的 Cookie（配置文件 %2）</translation>
    </message>
    <message id="ruzadi-955">
      <source>匯出清單 (CSV)...</source>
      <translation>导出列表 (CSV)...</translation>
    </message>
    <message id="ruzadi-956">
      <source>匯出檔案清單</source>
      <translation>导出文件列表</translation>
    </message>
    <message id="ruzadi-957">
      <source>CSV 檔案 (*.csv)</source>
      <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message id="ruzadi-958">
      <source>Ruzadi清單.csv</source>
      <translation>Ruzadi列表.csv</translation>
    </message>
    <message id="ruzadi-959">
      <source>大小(位元組)</source>
      <translation>大小(字节)</translation>
    </message>
    <message id="ruzadi-960">
      <source>列出原因</source>
      <translation>列出原因</translation>
    </message>
    <message id="ruzadi-961">
      <source>Ruzadi 檔案清單，UTF-8 編碼。名稱與路徑中不是 UTF-8 的位元組寫成 \xHH（HH 為兩位十六進位數字），反斜線本身寫成 \\；其他字元照原樣寫出。名稱以 =、+、-、@、Tab、CR 或 ' 開頭時，前面再加上一個 '（以免試算表把名稱當成公式執行），讀回時去掉名稱開頭的一個 '；目錄路徑一律以 / 開頭，不加 '。</source>
      <translation>Ruzadi 文件列表，UTF-8 编码。名称与路径中不是 UTF-8 的字节写成 \xHH（HH 为两位十六进制数字），反斜杠本身写成 \\；其他字符照原样写出。名称以 =、+、-、@、Tab、CR 或 ' 开头时，前面再加上一个 '（以免电子表格把名称当成公式执行），读回时去掉名称开头的一个 '；目录路径一律以 / 开头，不加 '。</translation>
    </message>
    <message id="ruzadi-962">
      <source>無法寫入匯出檔案：</source>
      <translation>无法写入导出文件：</translation>
    </message>
    <message id="ruzadi-963">
      <source>清單已匯出至：</source>
      <translation>列表已导出到：</translation>
    </message>
    <message id="ruzadi-964">
      <source>程式異常終止時留下的記憶體傾印檔（core dump），名稱正好是 core</source>
      <translation>程序异常终止时留下的内存转储文件（core dump），名称正好是 core</translation>
    </message>
    <message id="ruzadi-970">
      <source>無法讀取設定檔（沒有讀取權限或讀取時發生錯誤）</source>
      <translation>无法读取配置文件（没有读取权限或读取时发生错误）</translation>
    </message>
    <message id="ruzadi-971">
      <source>不是設定檔：設定檔必須是 UTF-8 編碼、含有 [區段] 的 INI 文字檔</source>
      <translation>不是配置文件：配置文件必须是 UTF-8 编码、含有 [节] 的 INI 文本文件</translation>
    </message>
    <message id="ruzadi-972">
      <source>是資料夾，不是設定檔</source>
      <translation>是文件夹，不是配置文件</translation>
    </message>
    <message id="ruzadi-973">
      <source>設定檔「%1」無法讀取：%2

這次以預設的選項執行；關閉程式時不會寫入這個檔案，以免蓋掉其中的設定。</source>
      <translation>配置文件“%1”无法读取：%2

这次以默认选项运行；关闭程序时不会写入这个文件，以免覆盖其中的设置。</translation>
    </message>
    <message id="ruzadi-974">
      <source>%1 個資料夾無法讀取，其中的檔案沒有列出</source>
      <translation>%1 个文件夹无法读取，其中的文件没有列出</translation>
    </message>
    <message id="ruzadi-980">
      <source>列出原因：%1 瀏覽器的「%3」快取（設定檔 %2）</source>
      <translation>列出原因：%1 浏览器的“%3”缓存（配置文件 %2）</translation>
    </message>
    <message id="ruzadi-981">
      <source>列出原因：垃圾桶中的項目（時間為刪除的時間）</source>
      <translation>列出原因：回收站中的项目（时间为删除的时间）</translation>
    </message>
    <message id="ruzadi-982">
      <source>%1 正在執行：它的快取檔案與 Cookie 都沒有刪除，請關閉瀏覽器後再刪除一次</source>
      <translation>%1 正在运行：它的缓存文件与 Cookie 都没有删除，请关闭浏览器后再删除一次</translation>
    </message>
    <message id="ruzadi-1000">
      <source>；</source>
      <translation>；</translation>
    </message>
    <message id="ruzadi-1001">
      <source>Ruzadi 標誌</source>
      <translation>Ruzadi 标志</translation>
    </message>
    <message id="ruzadi-1002">
      <source>開啟首頁 %1</source>
      <translation>打开主页 %1</translation>
    </message>
    <message id="ruzadi-1003">
      <source>寄電子郵件給 %1</source>
      <translation>发送电子邮件给 %1</translation>
    </message>
    <message id="ruzadi-1004">
      <source>著作權所有：Ruzadi 開發者。本程式依 GNU GPL 第 3 版或更新版本授權。</source>
      <translation>版权所有：Ruzadi 开发者。本程序依据 GNU GPL 第 3 版或更高版本授权。</translation>
    </message>
    <message id="ruzadi-1010">
      <source>、</source>
      <translation>、</translation>
    </message>
    <message id="ruzadi-1011">
      <source>IE Cache </source>
      <translation>浏览器缓存 </translation>
    </message>
  </context>
</TS>
